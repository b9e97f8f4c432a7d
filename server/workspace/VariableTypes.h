// The types of a variable as hover and go to definition see them: those
// its record holds, else those the type queries find for its name across
// every document, with, for a parameter, the types its callers pass.  Each
// request works them out itself and nothing is written back into the
// record, so that no answer depends on what an earlier request asked.
#pragma once

#include <string>
#include <vector>

#include "ModelStruct.h"
#include "WorkSpaceQuery.h"

struct VariableTypes {
  std::vector<std::string> classNames;
  std::vector<std::string> baseTypes;
};

// `func` is the function whose local the variable is, or null; when the
// variable is one of its parameters, its callers' arguments count too.
VariableTypes TypesOfVariable(const ProStruct& pro, const FuncStruct* func, IWorkSpaceQuery& types);
