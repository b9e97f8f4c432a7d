// Type inference: recording the type facts and answering the queries.
//
// Placeholder: records nothing and answers nothing until the inference
// replaces this file.

#include "Compile.h"

void Compile::AddFuncReturnType(FuncStruct* func, const std::vector<std::string>& types, bool isBase) {}

void Compile::AddProAssignType(ProStruct* pro, const std::vector<std::string>& types, bool isBase) {}

void Compile::AddFuncReturnInfo(std::string funcName, const std::string& sourceName, bool sourceIsFunc,
                                const std::string& parmFuncName, int parmIndex) {}

void Compile::AddProAssignInfo(ProStruct* pro, const std::string& sourceName, const std::string& context,
                               bool sourceIsFunc, const std::string& parmFuncName, int parmIndex) {}

void Compile::FindProStructType(const std::string& name, std::vector<std::string>& classTypes,
                                std::vector<std::string>* baseTypes) {}

void Compile::FindFuncReturnType(const std::string& funcName, std::vector<std::string>& classTypes,
                                 std::vector<std::string>* baseTypes) {}

void Compile::FindFuncParmType(const std::string& funcName, int index, std::vector<std::string>& classTypes,
                               std::vector<std::string>* baseTypes) {}
