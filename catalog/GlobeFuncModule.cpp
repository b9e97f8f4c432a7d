// The language's global functions.
// The content is still to come; the builder runs and adds nothing.

#include "NormalModule.h"

void NormalModule::AddGlobeFuncModule() {}
