#include "MemberChain.h"

#include "BaseWalk.h"
#include "OVWorkSpace.h"
#include "VariableTypes.h"

MemberChain::MemberChain(OVWorkSpace& ws, CodeFile& file, const std::vector<std::string>& parts,
                         bool call)
    : m_ws(ws), m_file(file), m_parts(parts), m_call(call) {}

std::vector<std::string> MemberChain::ClassNames(const ScopedVariable& first) {
  return TypesOfVariable(*first.pro, first.func, m_ws).classNames;
}

bool MemberChain::Follow(ClassAt at, ChainMember& end) {
  for (size_t k = 1; at.cls && k < m_parts.size(); ++k) {
    const bool last = k + 1 == m_parts.size();
    if (!Member(at.cls, at.file, m_parts[k], last && m_call, end)) return false;
    if (last) return true;
    // On through the first class the property may hold that is found.
    at = ClassAt();
    for (const std::string& name : TypesOfVariable(*end.pro, nullptr, m_ws).classNames)
      if ((at.cls = FindClass(name, end.file, at.file))) break;
  }
  return false;
}

bool MemberChain::Member(ClassStruct* cls, CodeFile* file, const std::string& name, bool method,
                         ChainMember& found) {
  // A base is looked for as the class that names it sees it.
  CodeFile* near = file;
  return WalkBases(
      cls, file,
      [&](const std::string& base, CodeFile*& baseFile) { return FindClass(base, near, baseFile); },
      [&](ClassStruct& c, CodeFile* in) {
        near = in;
        ChainMember m{&c, in, nullptr, nullptr};
        if (method)
          m.method = c.GetNameFunc(name);
        else
          m.pro = c.GetProperty(name);
        if (!m.method && !m.pro) return false;
        found = m;
        return true;
      });
}

ClassStruct* MemberChain::FindClass(const std::string& name, CodeFile* near, CodeFile*& file) {
  file = nullptr;
  ClassStruct* cls = FindImportClass(m_file, name, file);
  if (!cls && near && near != &m_file) cls = FindImportClass(*near, name, file);
  if (!cls) {
    file = nullptr;
    return m_ws.m_normalClass.GetClass(name);
  }
  if (file == &m_file) file = nullptr;
  return cls;
}
