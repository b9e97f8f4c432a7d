/*
 * Keeps the index from class keys to built-in class records, with the tables of return types and
 * callback parameters. A build empties the index, runs the builders and then fills in the owner
 * names they left blank. The index mixes records owned here with records lent by modules through
 * SetClass, so a module's classes must be withdrawn with ForgetClasses before they are freed.
 */
#include "NormalClass.h"

#include "StringTools.h"

NormalClass* NormalClass::m_pThis = nullptr;

namespace {

const char kRebuild[] = "_init_";

// Returns a copy; a missing key and a stored empty text look the same to the caller.
template <class Map>
std::string ValueOr(const Map& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

}  // namespace

// m_pThis is set before Build, so code that the builders run already finds the registry through
// it.
NormalClass::NormalClass() : m_locale(kRebuild) {
  m_pThis = this;
  Build();
}

NormalClass::~NormalClass() {
  m_classes.clear();
  // A registry constructed later has taken over the pointer, and then it must stay as it is.
  if (m_pThis == this) m_pThis = nullptr;
}

void NormalClass::Init(const std::string& locale) {
  m_locale = locale;
  if (locale == kRebuild) Build();
}

void NormalClass::Build() {
  // Module classes are only referred to; dropping the index leaves them to
  // their modules, which register them again when the module catalog is rebuilt.
  m_classes.clear();
  // Frees the records of the previous build, so pointers to them obtained earlier from GetClass
  // must not be used after a rebuild.
  m_ownedClasses.clear();
  m_funcReturnType.clear();
  m_classFuncParmType.clear();
  // m_funcReturnBaseType is not emptied: AddFuncReturnType writes the same rows again.

  AddArrayClass();
  AddMapClass();
  AddListClass();
  AddTimeClass();
  AddFileClass();
  AddJsonClass();
  AddXmlClass();
  AddIniFileClass();
  AddExcelClass();
  AddByteArrayClass();
  AddLockClass();
  AddThreadClass();
  AddRegExClass();
  AddSocketClass();
  AddHttpClass();
  AddWebSocketClass();
  AddMySqlClass();
  AddSqlLiteClass();
  AddCLibClass();
  AddLoggerClass();
  AddFuncReturnType();
  FillOwnerNames();
}

// Fills only empty fields, with the record's own name and not its key; names set by a builder
// stay, and a second run changes nothing.
void NormalClass::FillOwnerNames() {
  for (auto& entry : m_classes) {
    ClassStruct* cls = entry.second;
    if (!cls) continue;
    for (FuncStruct& method : cls->methods)
      if (method.className.empty()) method.className = cls->name;
    for (auto& property : cls->properties)
      if (property.second.classNames.empty()) property.second.classNames.push_back(cls->name);
  }
}

ClassStruct* NormalClass::GetClass(const std::string& key) {
  auto it = m_classes.find(key);
  return it == m_classes.end() ? nullptr : it->second;
}

std::string NormalClass::GetFuncReturnType(const std::string& key) {
  return ValueOr(m_funcReturnType, key);
}

std::string NormalClass::GetFuncReturnBaseType(const std::string& key) {
  return ValueOr(m_funcReturnBaseType, key);
}

ClassFuncParmType* NormalClass::GetClassFuncParmType(const std::string& name, int count) {
  auto it = m_classFuncParmType.find(name);
  // A negative count is turned away before the cast below, which would make it a huge unsigned
  // number.
  if (it == m_classFuncParmType.end() || count < 0) return nullptr;
  if (it->second.parmTypes.size() != static_cast<size_t>(count)) return nullptr;
  return &it->second;
}

std::vector<ClassStruct*> NormalClass::GetClassVecByName(const std::string& prefix) {
  std::vector<ClassStruct*> found;
  for (auto& entry : m_classes) {
    ClassStruct* cls = entry.second;
    // The key is tested, module part included: "log" finds "logger::Logger". "arr" finds "Array",
    // but "array" does not, since the key must be longer than the prefix.
    if (cls && cls->canNew && entry.first.size() > prefix.size() &&
        StartsWithIgnoringCase(entry.first, prefix))
      found.push_back(cls);
  }
  return found;
}

ClassStruct* NormalClass::NewClass(const std::string& key) {
  // Each record has its own allocation, so the address put in the index stays valid when the
  // vector grows. A record whose key is taken over lives on until the next build.
  m_ownedClasses.push_back(std::make_unique<ClassStruct>());
  ClassStruct* cls = m_ownedClasses.back().get();
  m_classes[key] = cls;
  return cls;
}

void NormalClass::AddCatalogClasses(CatalogRows<CatalogClass> tables) {
  for (const CatalogClass& table : tables) {
    ClassStruct* cls = NewClass(table.name ? table.name : "");
    FillCatalogClass(table, *cls);
  }
}

void NormalClass::SetClass(const std::string& key, ClassStruct* borrowed) {
  m_classes[key] = borrowed;
}

void NormalClass::ForgetClasses(const std::set<const ClassStruct*>& records) {
  for (auto it = m_classes.begin(); it != m_classes.end();) {
    // Entries are matched by address, not by key, so a key that now points at another record is
    // kept.
    if (records.count(it->second))
      it = m_classes.erase(it);
    else
      ++it;
  }
}

void NormalClass::AddCatalogReturnTypes(CatalogRows<CatalogTypeRow> classRows,
                                        CatalogRows<CatalogTypeRow> baseRows,
                                        CatalogRows<CatalogCallbackRow> callbackRows) {
  auto text = [](const char* t) { return std::string(t ? t : ""); };
  // Assignment lets the last row of a repeated key win; a null text is stored as "".
  for (const CatalogTypeRow& row : classRows) m_funcReturnType[text(row.key)] = text(row.type);
  for (const CatalogTypeRow& row : baseRows) m_funcReturnBaseType[text(row.key)] = text(row.type);
  for (const CatalogCallbackRow& row : callbackRows)
    m_classFuncParmType[text(row.name)].parmTypes = SplitCatalogList(row.parmTypes);
}
