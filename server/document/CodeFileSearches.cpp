// Searches of a document's import graph (ImportWalk.h), in the walk's
// order, sharing the caller's set of the documents already searched.
#include "CodeFile.h"
#include "ImportWalk.h"

namespace {

// The first symbol `find` gives in search order, with its document.
template <class Symbol, class Find>
Symbol* FirstFound(CodeFile* start, CodeFile*& file, std::set<CodeFile*>& visited, Find find) {
  Symbol* found = nullptr;
  // The walk stops at the first document where `find` gives a symbol, so `found` still holds it
  // afterwards. It stays null when the walk runs out, or when `start` is already in `visited` and
  // nothing is searched.
  CodeFile* where = WalkImports(start, visited, [&](CodeFile* f) {
    found = find(f->m_compile);
    return found != nullptr;
  });
  // On a miss `where` is null and the caller's `file` keeps what it held.
  if (where) file = where;
  return found;
}

}  // namespace

FuncStruct* CodeFile::GetImportFunc(const std::string& name, CodeFile*& file,
                                    std::set<CodeFile*>& visited) {
  return FirstFound<FuncStruct>(this, file, visited,
                                [&](Compile& c) { return c.GetGlobeFunc(name); });
}

ClassStruct* CodeFile::GetImportClass(const std::string& name, CodeFile*& file,
                                      std::set<CodeFile*>& visited) {
  return FirstFound<ClassStruct>(this, file, visited, [&](Compile& c) { return c.GetClass(name); });
}

void CodeFile::CollectImportClasses(std::unordered_map<std::string_view, ClassStruct*>& first,
                                    std::set<CodeFile*>& visited) {
  WalkImports(this, visited, [&](CodeFile* f) {
    // emplace leaves an existing key alone: when this document and an import both have a class
    // «A», this document's entry goes in first and stays.
    for (auto& entry : f->m_compile.m_classes) first.emplace(entry.first, &entry.second);
    return false;
  });
}

ProStruct* CodeFile::GetImportGlobePro(const std::string& name, CodeFile*& file,
                                       std::set<CodeFile*>& visited) {
  return FirstFound<ProStruct>(this, file, visited,
                               [&](Compile& c) { return c.GetGlobeProperty(name); });
}

void CodeFile::GetImportModule(const std::string& name, std::vector<ModuleStruct*>& modules,
                               std::set<CodeFile*>& visited) {
  WalkImports(this, visited, [&](CodeFile* f) {
    // One document may declare a module several times. The pointers go into the vector GetModule
    // gives, so they hold only while it is unchanged.
    if (std::vector<ModuleStruct>* declared = f->m_compile.GetModule(name))
      for (ModuleStruct& m : *declared) modules.push_back(&m);
    return false;
  });
}

CodeFile* CodeFile::GetImportCodeFile(const std::string& importName, std::set<CodeFile*>& visited) {
  CodeFile* found = nullptr;
  // The walk returns the document holding the import statement, not the one the statement names,
  // so the target is captured in `found`.
  WalkImports(this, visited, [&](CodeFile* f) {
    // Names and documents pair up by index; testing both sizes keeps the loop inside the shorter
    // list.
    for (size_t i = 0; i < f->m_importNames.size() && i < f->m_importFiles.size(); ++i) {
      if (f->m_importNames[i] == importName) {
        found = f->m_importFiles[i];
        return true;
      }
    }
    return false;
  });
  return found;
}
