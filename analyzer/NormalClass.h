#pragma once

// The registry of the language's built-in classes, and the return-type and
// callback tables that inference reads. One instance lives in the workspace
// and is built during static initialisation; the parser and the module
// builders reach it through `m_pThis`.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CatalogTable.h"
#include "ModelStruct.h"

// The parameter classes of a callback method, in order.
struct ClassFuncParmType {
  std::vector<std::string> parmTypes;
};

class NormalClass {
 public:
  // Builds the class catalog.
  NormalClass();
  ~NormalClass();
  NormalClass(const NormalClass&) = delete;
  NormalClass& operator=(const NormalClass&) = delete;

  // Stores the locale; only "_init_" rebuilds the class catalog.
  void Init(const std::string& locale);

  // The class stored under exactly this key ("Array", "logger::Logger"), or null.
  ClassStruct* GetClass(const std::string& key);
  // The class a method ("Class.method") or module function ("module::func")
  // returns; "" when unknown.
  std::string GetFuncReturnType(const std::string& key);
  // The base type it returns; "" when unknown.
  std::string GetFuncReturnBaseType(const std::string& key);
  // The callback row of that method name when it lists exactly `count`
  // classes; null otherwise.
  ClassFuncParmType* GetClassFuncParmType(const std::string& name, int count);
  // The classes that may follow "new" and begin with `prefix`: in key order,
  // every creatable entry whose key is longer than the prefix and begins
  // with it, letters compared without regard to case.
  std::vector<ClassStruct*> GetClassVecByName(const std::string& prefix);

  // What the builders use. `NewClass` creates a record that this registry
  // owns and stores it under `key`, replacing the entry that was there.
  ClassStruct* NewClass(const std::string& key);
  // Creates, fills and stores one owned record per table, under its name.
  void AddCatalogClasses(CatalogRows<CatalogClass> tables);
  // Stores a record owned elsewhere (a module's class) under `key`.
  void SetClass(const std::string& key, ClassStruct* borrowed);
  // Removes every entry that points at one of `records` (records about to
  // be freed by their owner).
  void ForgetClasses(const std::set<const ClassStruct*>& records);
  // Gives every method without a class name, and every property without a
  // class, the name of its record; the build runs it after the builders.
  void FillOwnerNames();
  // Fills the return-class, return-base-type and callback tables.
  void AddCatalogReturnTypes(CatalogRows<CatalogTypeRow> classRows,
                             CatalogRows<CatalogTypeRow> baseRows,
                             CatalogRows<CatalogCallbackRow> callbackRows);

  // The builders of the class catalog, in the order the build runs them.
  void AddArrayClass();
  void AddMapClass();
  void AddListClass();
  void AddTimeClass();
  void AddFileClass();
  void AddJsonClass();
  void AddXmlClass();
  void AddIniFileClass();
  void AddExcelClass();
  void AddByteArrayClass();
  void AddLockClass();
  void AddThreadClass();
  void AddRegExClass();
  void AddSocketClass();
  void AddHttpClass();
  void AddWebSocketClass();
  void AddMySqlClass();
  void AddSqlLiteClass();
  void AddCLibClass();
  void AddLoggerClass();
  void AddFuncReturnType();

  // An index by key; it owns nothing (see m_ownedClasses).
  std::map<std::string, ClassStruct*> m_classes;
  std::map<std::string, std::string> m_funcReturnType;
  std::map<std::string, std::string> m_funcReturnBaseType;
  std::map<std::string, ClassFuncParmType> m_classFuncParmType;
  std::string m_locale;

  static NormalClass* m_pThis;

 private:
  void Build();

  // The records this registry's builders created, whether or not an entry
  // of m_classes still points at them (a module class may have replaced it).
  std::vector<std::unique_ptr<ClassStruct>> m_ownedClasses;
};
