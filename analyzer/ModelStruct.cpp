/*
 * Answers questions put to the symbol records and appends to their lists without duplicates.
 * Questions by key go through one map helper and questions by line or function name through linear
 * scans, so classes and modules give the same kind of answer. The results point into the records
 * themselves: writing through one changes the model, and a pointer to a method or function is good
 * only until its vector grows.
 */
#include "ModelStruct.h"

#include <algorithm>

// The lookups stop at the first record that matches; a lookup by line does
// not look for the innermost or the nearest range.

namespace {

// Uses find rather than operator[], so asking for an unknown name does not insert an empty record.
template <class Map>
auto* FindIn(Map& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

FuncStruct* FirstFuncOnLine(std::vector<FuncStruct>& funcs, int line) {
  for (FuncStruct& f : funcs)
    if (HoldsLine(f, line)) return &f;
  return nullptr;
}

FuncStruct* FirstFuncNamed(std::vector<FuncStruct>& funcs, const std::string& name) {
  for (FuncStruct& f : funcs)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

void ProStruct::AddClassName(const std::string& className) {
  if (std::find(classNames.begin(), classNames.end(), className) == classNames.end())
    classNames.push_back(className);
}

// `line` is input and output: the line of the use goes in, the line of the declaration comes out.
bool ProStruct::GetMinLine(int& line, int& startCol, int& endCol) const {
  // The three lists are appended to separately and may differ in length; the shortest bounds the
  // index.
  size_t count = std::min(lines.size(), std::min(startCols.size(), endCols.size()));
  if (count == 0) return false;
  size_t chosen = 0;
  for (size_t i = count; i-- > 0;) {
    if (lines[i] <= line) {
      chosen = i;
      break;
    }
  }
  line = lines[chosen];
  startCol = startCols[chosen];
  endCol = endCols[chosen];
  return true;
}

int FuncStruct::IsParm(const std::string& parmName) const {
  for (size_t i = 0; i < parms.size(); ++i)
    if (parms[i] == parmName) return static_cast<int>(i);
  return -1;
}

ProStruct* FuncStruct::GetProperty(const std::string& localName) {
  return FindIn(locals, localName);
}

void FuncStruct::AddReturnBaseType(const std::string& type) {
  if (std::find(returnBaseTypes.begin(), returnBaseTypes.end(), type) == returnBaseTypes.end())
    returnBaseTypes.push_back(type);
}

void FuncStruct::AddReturnType(const std::vector<std::string>& types) {
  for (const std::string& t : types)
    if (std::find(returnClasses.begin(), returnClasses.end(), t) == returnClasses.end())
      returnClasses.push_back(t);
}

void FuncStruct::AddProperty(std::string localName, ProStruct pro) {
  auto it = locals.find(localName);
  if (it == locals.end()) {
    locals.emplace(std::move(localName), std::move(pro));
    return;
  }
  // A redeclaration records one more position; everything else stays that
  // of the first declaration.
  ProStruct& first = it->second;
  // Only the first position of the incoming record is taken, and its types and text are dropped.
  if (!pro.lines.empty()) first.lines.push_back(pro.lines.front());
  if (!pro.startCols.empty()) first.startCols.push_back(pro.startCols.front());
  if (!pro.endCols.empty()) first.endCols.push_back(pro.endCols.front());
}

FuncStruct* ClassStruct::GetLineFunc(int line) { return FirstFuncOnLine(methods, line); }

FuncStruct* ClassStruct::GetNameFunc(const std::string& funcName) {
  return FirstFuncNamed(methods, funcName);
}

ProStruct* ClassStruct::GetProperty(const std::string& proName) {
  return FindIn(properties, proName);
}

FuncStruct* ModuleStruct::GetLineFunc(int line) { return FirstFuncOnLine(funcs, line); }

FuncStruct* ModuleStruct::GetNameFunc(const std::string& funcName) {
  return FirstFuncNamed(funcs, funcName);
}

ClassStruct* ModuleStruct::GetLineCls(int line) {
  for (auto& entry : classes)
    if (HoldsLine(entry.second, line)) return &entry.second;
  return nullptr;
}

ClassStruct* ModuleStruct::GetCls(const std::string& clsName) { return FindIn(classes, clsName); }

ProStruct* ModuleStruct::GetProperty(const std::string& proName) {
  if (ProStruct* var = FindIn(vars, proName)) return var;
  return FindIn(consts, proName);
}
