/*
 * A record that already holds types is returned as it stands; the queries run only for a named
 * variable with none.
 */
#include "VariableTypes.h"

#include "UniqueNames.h"

VariableTypes TypesOfVariable(const ProStruct& pro, const FuncStruct* func,
                              IWorkSpaceQuery& types) {
  VariableTypes found{pro.classNames, pro.baseTypes};
  if (!found.classNames.empty() || !found.baseTypes.empty() || pro.name.empty()) return found;
  std::string name = pro.name;
  types.ClearTypeFindSet();
  types.FindProStructType(name, found.classNames, &found.baseTypes);
  const int index = func ? func->IsParm(pro.name) : -1;
  if (index >= 0) {
    std::vector<std::string> classes, bases;
    // The name query may have filled the guard sets, which would cut this second search short.
    types.ClearTypeFindSet();
    types.FindFuncParmType(func->name, index, classes, &bases);
    UniqueNames(found.classNames).AppendAll(classes);
    UniqueNames(found.baseTypes).AppendAll(bases);
  }
  return found;
}
