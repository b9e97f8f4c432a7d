// The module logger and its classes.
// The content is still to come; the builder runs and adds nothing.

#include "NormalModule.h"

void NormalModule::AddLoggerModule() {}
void NormalModule::AddLoggerLoggerOutputFileClass(ModuleStruct* module) {}
void NormalModule::AddLoggerOutputConsoleClass(ModuleStruct* module) {}
void NormalModule::AddLoggerClass(ModuleStruct* module) {}
