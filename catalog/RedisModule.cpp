// The module redis and its class Client.
// The content is still to come; the builder runs and adds nothing.

#include "NormalModule.h"

void NormalModule::AddRedisModule() {}
void NormalModule::AddRedisClass(ModuleStruct* module) {}
