// The analyzer's type queries as the workspace answers them: each runs the
// document query of the same name on every document, in the order of their
// absolute paths, so that the types of one name are gathered from all files.
// Each document's guard sets end the recursion across documents; they are
// emptied only here, before a top-level query. The documents are asked
// together, as one query (Compile's queries of several documents).
#include "OVWorkSpace.h"

std::vector<Compile*> OVWorkSpace::Documents() {
  std::vector<Compile*> docs;
  docs.reserve(m_files.size());
  for (auto& entry : m_files) docs.push_back(&entry.second->m_compile);
  return docs;
}

void OVWorkSpace::FindProStructType(std::string& name, std::vector<std::string>& classTypes,
                                    std::vector<std::string>* baseTypes) {
  Compile::FindProStructType(Documents(), name, classTypes, baseTypes);
}

void OVWorkSpace::FindFuncReturnType(std::string& funcName, std::vector<std::string>& classTypes,
                                     std::vector<std::string>* baseTypes) {
  Compile::FindFuncReturnType(Documents(), funcName, classTypes, baseTypes);
}

void OVWorkSpace::FindFuncParmType(const std::string& funcName, int index,
                                   std::vector<std::string>& classTypes,
                                   std::vector<std::string>* baseTypes) {
  Compile::FindFuncParmType(Documents(), funcName, index, classTypes, baseTypes);
}

void OVWorkSpace::ClearTypeFindSet() {
  for (auto& entry : m_files) entry.second->m_compile.ClearFindSets();
}
