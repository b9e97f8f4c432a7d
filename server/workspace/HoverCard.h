// The markdown cards a hover shows: where the name lives ("@global",
// "@member", "@local"), its declaration as one fenced line of Orvane with
// its types, then its documentation and its example, each in a fence of its
// own.  Types a card does not find recorded are inferred across every
// document through the workspace's type queries.
#pragma once

#include <string>
#include <vector>

#include "ModelStruct.h"
#include "ProtocolDef.h"
#include "WorkSpaceQuery.h"

// The type text of a list of base types: the names joined by " | ", each
// once, without empty names, and without "int" when "long" is listed.
std::string MergeBaseTypes(const std::vector<std::string>& types);

namespace HoverCard {

// Each writes its card into `hover` and returns true.
bool Module(const ModuleStruct& module, Hover& hover);
bool Class(const ClassStruct& cls, Hover& hover);
// `prefix` is the owner prefix the search found the function under ("M::"),
// or "" to take it from the function's own module and class.  The return
// types are the recorded ones and those inferred afresh.
bool Function(const FuncStruct& func, const std::string& prefix, IWorkSpaceQuery& types,
              Hover& hover);

// Who a variable belongs to.  A local (of `func` when that is given, for
// the types of a parameter) shows no owner; otherwise the module and class
// names, either of which may be empty.  A module's variable gives its
// `module`, whose own class its type names with the module.
struct Owner {
  bool local = false;
  std::string className;
  std::string moduleName;
  FuncStruct* func = nullptr;
  ModuleStruct* module = nullptr;
};
// A variable without recorded types shows the types inferred for its name
// (TypesOfVariable); its record is left as it is.
bool Variable(const ProStruct& pro, const Owner& owner, IWorkSpaceQuery& types, Hover& hover);

}  // namespace HoverCard
