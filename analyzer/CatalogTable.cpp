#include "CatalogTable.h"

#include "CompileState.h"

namespace {

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The end of the entry that starts at `p`: the next comma that stands
// outside quotes and brackets, or the end of the text. A comma inside a
// default value ("sep=\",\"", "size=[1,2]") belongs to its entry; a
// backslash inside quotes escapes the next character. An unclosed quote or
// bracket runs to the end of the text.
const char* EntryEnd(const char* p) {
  char quote = 0;
  int depth = 0;
  for (; *p; ++p) {
    char c = *p;
    if (quote) {
      if (c == '\\' && p[1])
        ++p;
      else if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
      --depth;
    } else if (c == ',' && depth == 0) {
      break;
    }
  }
  return p;
}

}  // namespace

std::vector<std::string> SplitCatalogList(const char* text) {
  std::vector<std::string> entries;
  if (!text) return entries;
  const char* p = text;
  while (true) {
    const char* start = p;
    p = EntryEnd(p);
    const char* end = p;
    while (start < end && IsBlank(*start)) ++start;
    while (end > start && IsBlank(end[-1])) --end;
    // "" is the empty list; an empty entry between commas is kept as written.
    if (end > start || *p == ',' || !entries.empty()) entries.emplace_back(start, end);
    if (!*p) break;
    ++p;
  }
  return entries;
}

void FillCatalogFunc(const CatalogFunc& row, FuncStruct& func) {
  func.name = Text(row.name);
  func.parms = SplitCatalogList(row.parms);
  func.doc = Text(row.doc);
  func.example = Text(row.example);
  func.returnBaseTypes = SplitCatalogList(row.returnBaseTypes);
  func.returnClasses = SplitCatalogList(row.returnClasses);
  func.access = CS_PUBLIC;
}

void FillCatalogClass(const CatalogClass& table, ClassStruct& cls) {
  cls.name = Text(table.name);
  cls.moduleName = Text(table.moduleName);
  cls.canNew = table.canNew;
  cls.nameStartCol = -1;
  // The three lists are read by the same index, so a form without a text
  // holds its place with "" when a later form has one; only missing texts
  // at the end are left out.
  size_t docForms = 0, exampleForms = 0;
  for (size_t i = 0; i < table.ctors.count; ++i) {
    if (table.ctors.rows[i].doc) docForms = i + 1;
    if (table.ctors.rows[i].example) exampleForms = i + 1;
  }
  for (size_t i = 0; i < table.ctors.count; ++i) {
    const CatalogCtor& form = table.ctors.rows[i];
    cls.ctorParms.push_back(SplitCatalogList(form.parms));
    if (i < docForms) cls.ctorDocs.push_back(Text(form.doc));
    if (i < exampleForms) cls.ctorExamples.push_back(Text(form.example));
  }
  cls.imports = SplitCatalogList(table.imports);
  cls.methods.reserve(cls.methods.size() + table.methods.count);
  for (const CatalogFunc& row : table.methods) {
    cls.methods.emplace_back();
    FillCatalogFunc(row, cls.methods.back());
  }
  for (const CatalogProperty& row : table.properties) {
    ProStruct& property = cls.properties[Text(row.name)];
    property = ProStruct();
    property.name = Text(row.name);
    property.classNames = SplitCatalogList(row.classNames);
    property.baseTypes = SplitCatalogList(row.baseTypes);
    property.doc = Text(row.doc);
    property.isDeclared = true;
    property.access = CS_PUBLIC;
  }
}

void FillCatalogModule(const CatalogModule& table, ModuleStruct& module) {
  module.name = Text(table.name);
  module.doc = Text(table.doc);
  module.example = Text(table.example);
  module.funcs.reserve(module.funcs.size() + table.funcs.count);
  for (const CatalogFunc& row : table.funcs) {
    module.funcs.emplace_back();
    FillCatalogFunc(row, module.funcs.back());
  }
}
