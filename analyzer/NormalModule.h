#pragma once

// The registry of the language's built-in modules and global functions. One
// instance lives in the workspace and is built during static initialisation,
// after the class registry: the builders of module classes register them in
// `NormalClass::m_pThis` under the module name, "::" and the class name.

#include <map>
#include <string>

#include "CatalogTable.h"
#include "ModelStruct.h"

class NormalModule {
 public:
  // Builds the module catalog.
  NormalModule();
  ~NormalModule();
  NormalModule(const NormalModule&) = delete;
  NormalModule& operator=(const NormalModule&) = delete;

  // Stores the locale; only "_init_" rebuilds the module catalog.
  void Init(const std::string& locale);

  // The module of exactly this name, or null.
  ModuleStruct* GetModule(const std::string& name);
  // The global function of exactly this name, or null.
  FuncStruct* GetGlobeFunc(const std::string& name);

  // What the builders use. `NewModule` creates and fills a module record
  // that is not stored yet; `StoreModule` stores it under its name and from
  // then on the registry owns it.
  ModuleStruct* NewModule(const CatalogModule& table);
  void StoreModule(ModuleStruct* module);
  // Puts a fresh class into the module's classes under its short name, fills
  // it in place and registers the address of that record (never of a copy)
  // in the class registry under the module name, "::" and the class name.
  ClassStruct* AddModuleClass(ModuleStruct* module, const CatalogClass& table);
  // Enters global functions; a name entered again replaces the earlier record.
  void AddGlobeFuncs(CatalogRows<CatalogFunc> funcs);

  // The builders of the module catalog, in the order the build runs them.
  void AddMathModule();
  void AddNetModule();
  void AddOsModule();
  void AddJsonModule();
  void AddThreadModule();
  void AddLoggerModule();
  void AddZipModule();
  void AddGdModule();
  void AddRedisModule();
  void AddGlobeFuncModule();
  // Builders of module classes, called by their module's builder.
  void AddLoggerLoggerOutputFileClass(ModuleStruct* module);
  void AddLoggerOutputConsoleClass(ModuleStruct* module);
  void AddLoggerClass(ModuleStruct* module);
  void AddZipFileClass(ModuleStruct* module);
  void AddGdImageClass(ModuleStruct* module);
  void AddRedisClass(ModuleStruct* module);

  // Owns the modules and, through them, their functions and classes.
  std::map<std::string, ModuleStruct*> m_modules;
  std::map<std::string, FuncStruct> m_globeFuncs;
  std::string m_locale;

  static NormalModule* m_pThis;

 private:
  void Build();
  // Frees one module after removing the class-registry entries that point
  // into it.
  static void FreeModule(ModuleStruct* module);
  void FreeModules();
};
