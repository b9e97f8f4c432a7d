// Searches beyond one document's imports: every document of the workspace
// in path order, each with its import graph.  The one visited set keeps a
// document reached as an earlier one's import from being searched again.
#include "OVWorkSpace.h"

ProStruct* OVWorkSpace::GetImportGlobePro(const std::string& name, CodeFile*& file,
                                          std::set<CodeFile*>& visited) {
  for (auto& entry : m_files)
    if (ProStruct* found = entry.second->GetImportGlobePro(name, file, visited)) return found;
  return nullptr;
}

ClassStruct* OVWorkSpace::GetImportClass(const std::string& name, CodeFile*& file,
                                         std::set<CodeFile*>& visited) {
  for (auto& entry : m_files)
    if (ClassStruct* found = entry.second->GetImportClass(name, file, visited)) return found;
  return nullptr;
}

void OVWorkSpace::FindModuleInAllFile(const std::string& name, std::vector<ModuleStruct*>& modules,
                                      std::set<CodeFile*>& visited) {
  for (auto& entry : m_files) entry.second->GetImportModule(name, modules, visited);
}

std::vector<ModuleStruct*> OVWorkSpace::ScriptModules(CodeFile& file, const std::string& name) {
  std::vector<ModuleStruct*> modules;
  std::set<CodeFile*> visited;
  file.GetImportModule(name, modules, visited);
  if (modules.empty()) FindModuleInAllFile(name, modules, visited);
  return modules;
}

ProStruct* OVWorkSpace::ModuleVariable(CodeFile& file, const std::string& module,
                                       const std::string& name, ModuleStruct*& in) {
  for (ModuleStruct* m : ScriptModules(file, module))
    if (ProStruct* pro = m->GetProperty(name)) {
      in = m;
      return pro;
    }
  return nullptr;
}
