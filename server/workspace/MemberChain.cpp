/*
 * Follows the middle parts of a chain from class to class, then looks its last part up. Lead calls
 * Member for each part in between and Find for the class names that property may hold, while
 * Member climbs the bases. Both resolve names through FindClass, so the file travelling beside
 * each class decides whose imports serve the next lookup.
 */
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

ScopedVariable MemberChain::ModuleVariable(const std::string& module) {
  ScopedVariable v;
  ModuleStruct* in = nullptr;
  // `in` is read only after a hit; on a miss `v.pro` stays null and Owners stops.
  if ((v.pro = m_ws.ModuleVariable(m_file, module, m_parts[0], in))) {
    v.place = ScopedVariable::kModuleVariable;
    v.file = in->file;
  }
  return v;
}

bool MemberChain::Lead(ClassAt& at) {
  if (m_parts.size() < 2) return false;
  // For parts {"a", "b", "c"} only k = 1 runs: "b" is resolved here and "c" is left to Ends or the
  // visitor.
  for (size_t k = 1; k + 1 < m_parts.size(); ++k) {
    ChainMember end;
    if (!Member(at.cls, at.file, m_parts[k], false, end)) return false;
    // On through the first class the property may hold that is found.
    at = ClassAt();
    // A property with no class names skips this loop; without the reset above, `at.cls` would
    // still be the previous class and pass the check below.
    for (const std::string& name : TypesOfVariable(*end.pro, nullptr, m_ws).classNames)
      if ((at = Find(name, end.file, end.owner->moduleName)).cls) break;
    if (!at.cls) return false;
  }
  return true;
}

MemberChain::ClassAt MemberChain::Find(const std::string& name, CodeFile* near,
                                       const std::string& module) {
  ClassAt at;
  at.cls = FindWrittenIn(
      module, name, at.file,
      [&](const std::string& written, CodeFile*& file) { return FindClass(written, near, file); },
      &at.name);
  return at;
}

std::string MemberChain::DeclaringModule(const ScopedVariable& v, const LineScope& scope) {
  if (v.func) return v.func->moduleName;
  if (v.cls) return v.cls->moduleName;
  // A global seen from inside a module gets "", since the line's module counts only for a module
  // variable.
  if (v.place == ScopedVariable::kModuleVariable && scope.module) return scope.module->name;
  return std::string();
}

bool MemberChain::Member(ClassStruct* cls, CodeFile* file, const std::string& name, bool method,
                         ChainMember& found) {
  // A base is looked for as the class that names it sees it.
  CodeFile* near = file;
  return WalkBases(
      cls, file,
      [&](const std::string& base, CodeFile*& baseFile) { return FindClass(base, near, baseFile); },
      [&](ClassStruct& c, CodeFile* in) {
        // `near` is captured by reference, so base names looked up after this visit use this
        // class's document.
        near = in;
        ChainMember m{&c, in, nullptr, nullptr};
        if (method)
          m.method = c.GetNameFunc(name);
        else
          m.pro = c.GetProperty(name);
        // False sends the walk on with `found` untouched, so the first class visited that has the
        // name wins.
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
  // The requested document is always reported as null, whichever import search returned it.
  if (file == &m_file) file = nullptr;
  return cls;
}
