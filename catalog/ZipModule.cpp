// The module zip and its class ZipFile.
// The content is still to come; the builder runs and adds nothing.

#include "NormalModule.h"

void NormalModule::AddZipModule() {}
void NormalModule::AddZipFileClass(ModuleStruct* module) {}
