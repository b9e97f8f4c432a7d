/*
 * Builds and owns the catalog of built-in modules, along with the global functions. Module records
 * live on the heap and belong to m_modules once stored; they are released through FreeModule,
 * which first withdraws their classes from the class registry. When both catalogs are rebuilt, the
 * class registry goes first, because its build empties the index in which AddModuleClass registers
 * the module classes.
 */
#include "NormalModule.h"

#include <set>

#include "NormalClass.h"

NormalModule* NormalModule::m_pThis = nullptr;

namespace {
const char kRebuild[] = "_init_";
}  // namespace

NormalModule::NormalModule() : m_locale(kRebuild) {
  m_pThis = this;
  Build();
}

NormalModule::~NormalModule() {
  FreeModules();
  if (m_pThis == this) m_pThis = nullptr;
}

void NormalModule::Init(const std::string& locale) {
  m_locale = locale;
  if (locale == kRebuild) Build();
}

void NormalModule::Build() {
  // m_globeFuncs is not emptied: AddGlobeFuncModule enters the same names again.
  FreeModules();

  AddMathModule();
  AddNetModule();
  AddOsModule();
  AddJsonModule();
  AddThreadModule();
  AddLoggerModule();
  AddZipModule();
  AddGdModule();
  AddRedisModule();
  AddGlobeFuncModule();
}

void NormalModule::FreeModule(ModuleStruct* module) {
  if (!module) return;
  // After a class rebuild these entries are gone already; a module rebuild
  // on its own must not leave the class registry pointing into freed records.
  if (NormalClass::m_pThis && !module->classes.empty()) {
    std::set<const ClassStruct*> classes;
    // These are the addresses that AddModuleClass registered, since map entries do not move while
    // they exist.
    for (const auto& entry : module->classes) classes.insert(&entry.second);
    NormalClass::m_pThis->ForgetClasses(classes);
  }
  delete module;
}

void NormalModule::FreeModules() {
  for (auto& entry : m_modules) FreeModule(entry.second);
  m_modules.clear();
}

ModuleStruct* NormalModule::GetModule(const std::string& name) {
  auto it = m_modules.find(name);
  return it == m_modules.end() ? nullptr : it->second;
}

FuncStruct* NormalModule::GetGlobeFunc(const std::string& name) {
  auto it = m_globeFuncs.find(name);
  return it == m_globeFuncs.end() ? nullptr : &it->second;
}

ModuleStruct* NormalModule::NewModule(const CatalogModule& table) {
  ModuleStruct* module = new ModuleStruct();
  FillCatalogModule(table, *module);
  return module;
}

void NormalModule::StoreModule(ModuleStruct* module) {
  if (!module) return;
  // The module's name must be set by now, as it is the key. A new name gives a null slot, which
  // FreeModule ignores; storing the same record again must not free it.
  ModuleStruct*& slot = m_modules[module->name];
  if (slot != module) FreeModule(slot);
  slot = module;
}

ClassStruct* NormalModule::AddModuleClass(ModuleStruct* module, const CatalogClass& table) {
  if (!module) return nullptr;
  std::string shortName = table.name ? table.name : "";
  ClassStruct& cls = module->classes[shortName];
  // A repeated class name reuses its map entry, so the address stays the same; the reset keeps old
  // members from mixing with the new table's.
  cls = ClassStruct();
  FillCatalogClass(table, cls);
  // Set after the reset, which would blank it. Class "Logger" of module "logger" is registered as
  // "logger::Logger".
  cls.moduleName = module->name;
  if (NormalClass::m_pThis) NormalClass::m_pThis->SetClass(module->name + "::" + shortName, &cls);
  return &cls;
}

void NormalModule::AddGlobeFuncs(CatalogRows<CatalogFunc> funcs) {
  for (const CatalogFunc& row : funcs) {
    FuncStruct func;
    FillCatalogFunc(row, func);
    // The name is copied first because the next line moves the record that holds it. A later row
    // of the same name replaces the earlier one.
    std::string name = func.name;
    m_globeFuncs[name] = std::move(func);
  }
}
