// The module gd and its class Image.
// The content is still to come; the builder runs and adds nothing.

#include "NormalModule.h"

void NormalModule::AddGdModule() {}
void NormalModule::AddGdImageClass(ModuleStruct* module) {}
