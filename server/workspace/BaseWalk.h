// The walk from a class up through its bases, each base found by the name
// the class records after "extends".  Each class is walked once, the first
// one included, so a class that extends itself, directly or through other
// classes and files, ends the walk as a base that is not found does.
#pragma once

#include <set>
#include <string>

#include "ModelStruct.h"

class CodeFile;

// Calls `visit(cls, file)` on `start` (declared in `startFile`) and then on
// each base in turn until it returns true; `findBase(baseName, file)`
// returns a base (and its document, which may stay null) or null.  Returns
// whether `visit` returned true.
template <class FindBase, class Visit>
bool WalkBases(ClassStruct* start, CodeFile* startFile, FindBase findBase, Visit visit) {
  std::set<const ClassStruct*> walked;
  ClassStruct* cls = start;
  CodeFile* file = startFile;
  while (cls && walked.insert(cls).second) {
    if (visit(*cls, file)) return true;
    if (cls->baseName.empty()) return false;
    CodeFile* baseFile = nullptr;
    cls = findBase(cls->baseName, baseFile);
    file = baseFile;
  }
  return false;
}
