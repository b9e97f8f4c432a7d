// The walk of a document's import graph: the document itself, then its
// imports in statement order, each with everything it reaches before the
// next (depth first).  The graph may hold cycles and long chains, so the
// walk keeps its own stack and a set of the documents already walked.
#pragma once

#include <set>
#include <vector>

#include "CodeFile.h"

// Calls `visit` on each document not yet in `visited`, in walk order,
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
