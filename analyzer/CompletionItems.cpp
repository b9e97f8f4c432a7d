/*
 * Turns functions, classes, modules, variables and constants into completion items, appending them
 * to the caller's list. A module walks its variables, constants and functions, and in one overload
 * its classes too; those that can be created go on to the "new" entries. Function and constructor
 * entries share one call form, which builds a plain label and a snippet with numbered placeholders
 * side by side. "new" entries of script classes come from the methods named like the class, those
 * of built-in classes from the parallel constructor lists, with import edits attached.
 */
#include "CompletionItems.h"

#include <charconv>
#include <utility>

#include "CodeFileQuery.h"
#include "CompileState.h"
#include "StringTools.h"

namespace {

// "{" is not in the set because it only has a meaning after "$", and that "$" is escaped already.
bool IsSnippetSyntax(char c) { return c == '$' || c == '}' || c == '\\'; }

// Appends `text` as SnippetEscape gives it, the bytes between two escapes
// as one piece.
void AppendSnippetEscaped(std::string& out, const std::string& text) {
  // Start of the bytes not yet copied. At an escape it moves to the special character itself, not
  // past it, so that character leads the next piece: «a$b» gives "a", then a backslash, then "$b".
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsSnippetSyntax(text[i])) continue;
    out.append(text, run, i - run);
    out += '\\';
    run = i;
  }
  out.append(text, run, std::string::npos);
}

}  // namespace

std::string SnippetEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  AppendSnippetEscaped(out, text);
  return out;
}

bool PassesPrefix(const std::string& name, const std::string* prefix) {
  // The null test must come first, as the prefix is dereferenced right after it.
  return !prefix || StartsWithIgnoringCase(name, *prefix);
}

CompletionItem VariableItem(const std::string& name, const ProStruct& pro) {
  CompletionItem item;
  item.label = name;
  item.insertText = SnippetEscape(name);
  item.kind = CK_VARIABLE;
  item.detail = pro.doc;
  return item;
}

CompletionItem ConstantItem(const std::string& name) {
  CompletionItem item;
  item.label = name;
  item.insertText = SnippetEscape(name);
  item.kind = CK_CONSTANT;
  return item;
}

namespace {

// The label and the inserted text of a call: «name(p1,p2)» and
// «name(${1:p1},${2:p2})»; «name()» for both without parameters.
struct CallForm {
  std::string label;
  std::string insertText;
};

CallForm MakeCallForm(const std::string& name, const std::vector<std::string>& parms) {
  CallForm form;
  // Counts each parameter with its comma, so that the label is built in one allocation.
  size_t parmsSize = 0;
  for (const std::string& parm : parms) parmsSize += parm.size() + 1;
  form.label.reserve(name.size() + parmsSize + 2);
  // The 8 extra bytes per parameter cover "${", ":", "}" and a number of up to four digits.
  // Escapes are not counted; the string simply grows if they need more.
  form.insertText.reserve(name.size() + parmsSize + 8 * parms.size() + 2);
  form.label += name;
  form.label += '(';
  AppendSnippetEscaped(form.insertText, name);
  form.insertText += '(';
  for (size_t i = 0; i < parms.size(); ++i) {
    if (i > 0) {
      form.label += ',';
      form.insertText += ',';
    }
    form.label += parms[i];
    // Room for any 64-bit number, which has at most 20 digits, so the result's error code needs no
    // look. to_chars writes no terminator, hence the append by pointer range.
    char number[24];
    form.insertText += "${";
    // Placeholders count from 1, since in snippets 0 is the final cursor position.
    form.insertText.append(number, std::to_chars(number, number + sizeof number, i + 1).ptr);
    form.insertText += ':';
    AppendSnippetEscaped(form.insertText, parms[i]);
    form.insertText += '}';
  }
  form.label += ')';
  form.insertText += ')';
  return form;
}

// The call form of a "new" entry of class `name` of module `module` ("" for
// none): the label names the class with its module wherever the list is
// shown, so that two classes of one name stay apart; the inserted text does
// only when `qualify` (outside the module, where the code must name it so).
CallForm MakeNewForm(const std::string& module, const std::string& name,
                     const std::vector<std::string>& parms, bool qualify) {
  // For module «m», class «C» and parameter «x» the label is «m::C(x)»; the inserted text is
  // «m::C(${1:x})» with `qualify` and «C(${1:x})» without.
  CallForm form = MakeCallForm(name, parms);
  if (module.empty()) return form;
  const std::string qualifier = module + "::";
  form.label.insert(0, qualifier);
  if (qualify) form.insertText.insert(0, SnippetEscape(qualifier));
  return form;
}

// A "new" entry: every one of them is marked deprecated, as the client
// shows it apart from the plain names.
CompletionItem NewItem(const std::string& label, const std::string& insertText,
                       const std::string& detail, const std::string& documentation) {
  CompletionItem item;
  // Only the label gets "new "; the inserted text starts at the class name or its qualifier and
  // must arrive already escaped.
  item.label = "new " + label;
  item.insertText = insertText;
  item.kind = CK_NEW;
  item.detail = detail;
  item.documentation = documentation;
  item.deprecated = true;
  return item;
}

// Entry i of a list that may be shorter than the constructor forms.
const std::string& EntryOrEmpty(const std::vector<std::string>& list, size_t i) {
  // Static because a reference is returned: a local empty string would be gone by the time the
  // caller reads it.
  static const std::string kEmpty;
  return i < list.size() ? list[i] : kEmpty;
}

// A start column of -1 marks the class as built-in. This decides whether its constructors are read
// from `ctorParms` or from `methods`.
bool IsBuiltIn(const ClassStruct& cls) { return cls.nameStartCol == -1; }

}  // namespace

void FuncStruct::AddToCompletion(std::vector<CompletionItem>& items) {
  CallForm form = MakeCallForm(name, parms);
  CompletionItem item;
  item.label = std::move(form.label);
  item.insertText = std::move(form.insertText);
  item.kind = CK_FUNCTION;
  item.detail = doc;
  item.documentation = example;
  items.push_back(std::move(item));
}

// The prefix is a reference here, so the filter is applied every time; an empty prefix lets all
// locals through.
void FuncStruct::AddProToCompletion(std::vector<CompletionItem>& items, std::string& prefix) {
  for (const auto& entry : locals)
    if (PassesPrefix(entry.first, &prefix))
      items.push_back(VariableItem(entry.first, entry.second));
}

void ClassStruct::AddToCompletion(std::vector<CompletionItem>& items, std::string* prefix,
                                  bool publicOnly) {
  for (FuncStruct& method : methods) {
    // Constructors are offered by AddNewCompletion, which selects methods by this same name
    // comparison.
    if (method.name == name) continue;  // the constructor
    if (publicOnly && method.access != CS_PUBLIC) continue;
    if (!PassesPrefix(method.name, prefix)) continue;
    method.AddToCompletion(items);
  }
  for (const auto& entry : properties) {
    if (publicOnly && entry.second.access != CS_PUBLIC) continue;
    if (!PassesPrefix(entry.first, prefix)) continue;
    items.push_back(VariableItem(entry.first, entry.second));
  }
}

void ClassStruct::AddNewCompletion(std::vector<CompletionItem>& items, CodeFile* file,
                                   bool qualify) {
  if (IsBuiltIn(*this)) {
    AddSelfToCompletion(items, file, qualify);
    return;
  }
  // Each overload of the constructor gives its own entry; a class without one still gets a single
  // «new C()», described by the first of `ctorDocs` if there is one.
  bool hasConstructor = false;
  for (const FuncStruct& method : methods) {
    if (method.name != name) continue;
    hasConstructor = true;
    CallForm form = MakeNewForm(moduleName, name, method.parms, qualify);
    items.push_back(NewItem(form.label, form.insertText, method.doc, method.example));
  }
  if (!hasConstructor) {
    CallForm form = MakeNewForm(moduleName, name, {}, qualify);
    items.push_back(NewItem(form.label, form.insertText, EntryOrEmpty(ctorDocs, 0), ""));
  }
}

void ClassStruct::AddSelfToCompletion(std::vector<CompletionItem>& items, CodeFile* file,
                                      bool qualify) {
  // For a class that is not built-in this adds nothing, so a direct call is harmless but gives no
  // entries.
  if (!IsBuiltIn(*this)) return;
  const int importLine = CodeFileQuery().GetAddImportLine(file);
  // The three constructor lists run in parallel and `ctorParms` sets the count: with two forms and
  // one doc, the second entry has an empty detail. An empty `ctorParms` gives no entry at all.
  for (size_t i = 0; i < ctorParms.size(); ++i) {
    CallForm form = MakeNewForm(moduleName, name, ctorParms[i], qualify);
    CompletionItem item = NewItem(form.label, form.insertText, EntryOrEmpty(ctorDocs, i),
                                  EntryOrEmpty(ctorExamples, i));
    for (const std::string& import : imports) {
      // An import the file already has gets no edit, so accepting the item does not repeat it. The
      // remaining ones all aim at the same line, found once before the loop.
      if (CodeFileQuery().FindImport(file, import)) continue;
      TextEdit edit;
      edit.range.start.line = edit.range.end.line = importLine;
      edit.newText = "import " + import + "\n";
      item.additionalTextEdits.push_back(edit);
    }
    items.push_back(item);
  }
}

void ModuleStruct::AddToCompletion(std::vector<CompletionItem>& items, CodeFile* file) {
  // The cast picks the prefix overload; a bare nullptr would fit both pointer types and be
  // ambiguous. Null means that no name is filtered out.
  AddToCompletion(items, static_cast<std::string*>(nullptr));
  for (auto& entry : classes)
    if (entry.second.canNew) entry.second.AddNewCompletion(items, file, false);
}

// Classes are left out of this overload; "new" entries come only from the one that takes a file,
// which their import edits need.
void ModuleStruct::AddToCompletion(std::vector<CompletionItem>& items, std::string* prefix) {
  for (const auto& entry : vars)
    if (PassesPrefix(entry.first, prefix)) items.push_back(VariableItem(entry.first, entry.second));
  for (const auto& entry : consts)
    if (PassesPrefix(entry.first, prefix)) items.push_back(ConstantItem(entry.first));
  for (FuncStruct& func : funcs)
    if (PassesPrefix(func.name, prefix)) func.AddToCompletion(items);
}
