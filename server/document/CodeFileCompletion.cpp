// The completion lists a document gives of its own declarations: the "new"
// entries of its classes, its globals after a bare "::", and the names that
// begin with a typed word.
#include "CodeFile.h"
#include "CompletionItems.h"
#include "ImportWalk.h"
#include "StringTools.h"

void CodeFile::AddClassCompletionByStr(const std::string& prefix, const std::string& module,
                                       std::vector<CompletionItem>& items,
                                       std::set<CodeFile*>& visited) {
  // Keys are «Name» or «Module::Name», as a class is written outside its
  // module; inside it, its own classes are written by their short name, and
  // a class outside it written the same way is hidden by its own.
  struct Found {
    ClassStruct* cls;
    CodeFile* file;
    const std::string* written;
    bool own;
  };
  std::vector<Found> found;
  std::set<std::string> ownNames;
  WalkImports(this, visited, [&](CodeFile* f) {
    for (auto& entry : f->m_compile.m_classes) {
      ClassStruct& cls = entry.second;
      const bool own = !module.empty() && cls.moduleName == module;
      const std::string& written = own ? cls.name : entry.first;
      if (written.size() > prefix.size() && StartsWithIgnoringCase(written, prefix)) {
        found.push_back({&cls, f, &written, own});
        if (own) ownNames.insert(cls.name);
      }
    }
    return false;
  });
  for (const Found& each : found)
    if (each.own || !ownNames.count(*each.written))
      each.cls->AddNewCompletion(items, each.file, !each.own);
}

void CodeFile::AddGlobeCompletion(std::vector<CompletionItem>& items,
                                  std::set<CodeFile*>& visited) {
  WalkImports(this, visited, [&](CodeFile* f) {
    Compile& c = f->m_compile;
    for (const auto& entry : c.m_globeConsts) items.push_back(ConstantItem(entry.first));
    for (const auto& entry : c.m_globeVars)
      items.push_back(VariableItem(entry.first, entry.second));
    // The table holds the functions of the document's modules too, under
    // «Module::name»; they are offered by their short name.
    for (auto& entry : c.m_globeFuncs) entry.second.AddToCompletion(items);
    return false;
  });
}

void CodeFile::AddCompletionByStr(const std::string& prefix, std::vector<CompletionItem>& items) {
  for (const auto& entry : m_compile.m_globeConsts)
    if (PassesPrefix(entry.first, &prefix)) items.push_back(ConstantItem(entry.first));
  for (const auto& entry : m_compile.m_globeVars)
    if (PassesPrefix(entry.first, &prefix))
      items.push_back(VariableItem(entry.first, entry.second));
  for (auto& entry : m_compile.m_globeFuncs)
    if (entry.second.moduleName.empty() && PassesPrefix(entry.first, &prefix))
      entry.second.AddToCompletion(items);
  for (const auto& entry : m_compile.m_modules) {
    if (!PassesPrefix(entry.first, &prefix)) continue;
    CompletionItem item;
    item.label = entry.first;
    item.insertText = SnippetEscape(entry.first);
    item.kind = CK_MODULE;
    for (const ModuleStruct& declaration : entry.second) {
      if (declaration.doc.empty()) continue;
      if (!item.detail.empty()) item.detail += "\n";
      item.detail += declaration.doc;
    }
    items.push_back(item);
  }
}
