// Lookups on one document's tables: by line (the first record in table
// order whose range contains the line, not the innermost) and by name.

#include "Compile.h"

ClassStruct* Compile::GetLineClass(int line) {
  for (auto& entry : m_classes)
    if (HoldsLine(entry.second, line)) return &entry.second;
  return nullptr;
}

// A name maps to a list of modules, each with its own range, so every list is scanned. The result
// points into a vector and dangles once that vector reallocates.
ModuleStruct* Compile::GetLineModule(int line) {
  for (auto& entry : m_modules)
    for (ModuleStruct& m : entry.second)
      if (HoldsLine(m, line)) return &m;
  return nullptr;
}

// Searches the global functions alone; GetLineScope asks the class or module record for the
// functions it holds.
FuncStruct* Compile::GetLineFunc(int line) {
  for (auto& entry : m_globeFuncs)
    if (HoldsLine(entry.second, line)) return &entry.second;
  return nullptr;
}

FuncStruct* Compile::GetGlobeFunc(const std::string& name) {
  auto it = m_globeFuncs.find(name);
  return it == m_globeFuncs.end() ? nullptr : &it->second;
}

std::vector<ModuleStruct>* Compile::GetModule(const std::string& name) {
  auto it = m_modules.find(name);
  return it == m_modules.end() ? nullptr : &it->second;
}

ProStruct* Compile::GetGlobeProperty(const std::string& name) {
  auto it = m_globeVars.find(name);
  if (it != m_globeVars.end()) return &it->second;
  // Reached only when no variable has the name, so a variable hides a constant of the same name.
  auto c = m_globeConsts.find(name);
  return c == m_globeConsts.end() ? nullptr : &c->second;
}

ProStruct* Compile::GetFuncProperty(const std::string& funcName, const std::string& name) {
  FuncStruct* f = GetGlobeFunc(funcName);
  return f ? f->GetProperty(name) : nullptr;
}

ClassStruct* Compile::GetClass(const std::string& name) {
  auto it = m_classes.find(name);
  return it == m_classes.end() ? nullptr : &it->second;
}

// Resolves a name from the current reading position, innermost first: a local of m_curFunc hides a
// property of m_curClass, which hides a global variable.
ProStruct* Compile::GetCompileProperty(const std::string& name) {
  if (m_curFunc) {
    if (ProStruct* local = m_curFunc->GetProperty(name)) return local;
  }
  if (m_curClass) {
    if (ProStruct* property = m_curClass->GetProperty(name)) return property;
  }
  // Unlike GetGlobeProperty, this does not fall back to m_globeConsts: a name found only there
  // yields null.
  auto it = m_globeVars.find(name);
  return it == m_globeVars.end() ? nullptr : &it->second;
}
