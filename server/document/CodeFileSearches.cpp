// Searches of a document's import graph: the document itself, then its
// imports in statement order, each with everything it reaches before the
// next (depth first).  The graph may hold cycles and long chains, so the
// walk keeps its own stack and a set of the documents already searched.
#include "CodeFile.h"

namespace {

// Calls `visit` on each document not yet in `visited`, in search order,
// until it returns true; returns the document it returned true for.
template <class Visit>
CodeFile* WalkImports(CodeFile* start, std::set<CodeFile*>& visited, Visit visit) {
  struct Frame {
    CodeFile* file;
    size_t next;
  };
  std::vector<Frame> stack;
  auto enter = [&](CodeFile* file) {
    if (!file || !visited.insert(file).second) return false;
    if (visit(file)) return true;
    stack.push_back({file, 0});
    return false;
  };
  if (enter(start)) return start;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.file->m_importFiles.size()) {
      stack.pop_back();
      continue;
    }
    CodeFile* next = top.file->m_importFiles[top.next++];
    if (enter(next)) return next;
  }
  return nullptr;
}

// The first symbol `find` gives in search order, with its document.
template <class Symbol, class Find>
Symbol* FirstFound(CodeFile* start, CodeFile*& file, std::set<CodeFile*>& visited, Find find) {
  Symbol* found = nullptr;
  CodeFile* where = WalkImports(start, visited, [&](CodeFile* f) {
    found = find(f->m_compile);
    return found != nullptr;
  });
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
    if (std::vector<ModuleStruct>* declared = f->m_compile.GetModule(name))
      for (ModuleStruct& m : *declared) modules.push_back(&m);
    return false;
  });
}

CodeFile* CodeFile::GetImportCodeFile(const std::string& importName, std::set<CodeFile*>& visited) {
  CodeFile* found = nullptr;
  WalkImports(this, visited, [&](CodeFile* f) {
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
