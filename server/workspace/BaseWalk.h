// The walk from a class up through its bases, each base found by the name
// the class records after "extends", read as the code of its module reads
// it.  Each class is walked once, the first one included, so a class that
// extends itself, directly or through other classes and files, ends the
// walk as a base that is not found does.
#pragma once

#include <set>
#include <string>

#include "CodeFile.h"
#include "ModelStruct.h"
#include "NormalClass.h"
#include "QualifiedName.h"

// The class that `name`, written in the code of module `module` ("" outside
// every module), means: the module's own class of that name first, as that
// code names it without the module, then `name` as written.  `find(name,
// file)` looks a class up by name as the caller does; `written`, when given,
// receives the name that found it (or `name` when none did).
template <class Find>
ClassStruct* FindWrittenIn(const std::string& module, const std::string& name, CodeFile*& file,
                           Find find, std::string* written = nullptr) {
  if (!module.empty() && !SplitQualified(name, nullptr, nullptr)) {
    const std::string own = JoinQualified(module, name);
    file = nullptr;
    if (ClassStruct* cls = find(own, file)) {
      if (written) *written = own;
      return cls;
    }
  }
  if (written) *written = name;
  file = nullptr;
  return find(name, file);
}

// Calls `visit(cls, file)` on `start` (declared in `startFile`) and then on
// each base in turn until it returns true; `findBase(baseName, file)`
// returns a base (and its document, which may stay null) or null, and is
// asked as FindWrittenIn asks in the module of the class that names the
// base.  Returns whether `visit` returned true.
template <class FindBase, class Visit>
bool WalkBases(ClassStruct* start, CodeFile* startFile, FindBase findBase, Visit visit) {
  std::set<const ClassStruct*> walked;
  ClassStruct* cls = start;
  CodeFile* file = startFile;
  while (cls && walked.insert(cls).second) {
    if (visit(*cls, file)) return true;
    if (cls->baseName.empty()) return false;
    CodeFile* baseFile = nullptr;
    cls = FindWrittenIn(cls->moduleName, cls->baseName, baseFile, findBase);
    file = baseFile;
  }
  return false;
}

// The class named `name` through the import graph of `from`, its document
// through `file` (left alone when none); else, when `builtIn` is given, the
// built-in class of that name, which has no document.
inline ClassStruct* FindImportClass(CodeFile& from, const std::string& name, CodeFile*& file,
                                    NormalClass* builtIn = nullptr) {
  std::set<CodeFile*> visited;
  if (ClassStruct* cls = from.GetImportClass(name, file, visited)) return cls;
  return builtIn ? builtIn->GetClass(name) : nullptr;
}

// The same without the document.
inline ClassStruct* FindImportClass(CodeFile& from, const std::string& name, NormalClass* builtIn) {
  CodeFile* file = nullptr;
  return FindImportClass(from, name, file, builtIn);
}

// WalkBases with each base found as FindImportClass finds it from `from`.
template <class Visit>
bool WalkImportBases(ClassStruct* start, CodeFile* startFile, CodeFile& from, NormalClass* builtIn,
                     Visit visit) {
  return WalkBases(
      start, startFile,
      [&](const std::string& base, CodeFile*& baseFile) {
        return FindImportClass(from, base, baseFile, builtIn);
      },
      visit);
}
