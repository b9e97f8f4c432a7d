// Type facts of assignments, arguments and returns.
//
// Placeholder: records nothing until the real readers replace this file.

#include "Compile.h"

COMPILE_STATE Compile::ReadUnkonwAssign(PathList* path) {
  return CS_NEXT;
}

COMPILE_STATE Compile::ReadUnkonwCallFunc(PathList* path, FUNC_CALL_PARM& arg) {
  return CS_NEXT;
}
