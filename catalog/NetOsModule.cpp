// The modules net and os.
// The content is still to come; the builder runs and adds nothing.

#include "NormalModule.h"

void NormalModule::AddNetModule() {}
void NormalModule::AddOsModule() {}
