#include "CatalogTable.h"

#include "CompileState.h"

namespace {

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCatalogList(const char* text) {
  std::vector<std::string> entries;
  if (!text) return entries;
  const char* p = text;
  while (true) {
    const char* start = p;
    while (*p && *p != ',') ++p;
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
  for (const CatalogCtor& form : table.ctors) {
    cls.ctorParms.push_back(SplitCatalogList(form.parms));
    if (form.doc) cls.ctorDocs.emplace_back(form.doc);
    if (form.example) cls.ctorExamples.emplace_back(form.example);
  }
  cls.imports = SplitCatalogList(table.imports);
  cls.methods.reserve(cls.methods.size() + table.methods.count);
  for (const CatalogFunc& row : table.methods) {
    cls.methods.emplace_back();
    FillCatalogFunc(row, cls.methods.back());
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
