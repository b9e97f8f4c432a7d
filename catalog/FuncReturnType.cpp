// The return-class, return-base-type and callback-parameter tables that
// inference reads.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddFuncReturnType() {}
