// The modules math, json and thread.
// The content is still to come; the builder runs and adds nothing.

#include "NormalModule.h"

void NormalModule::AddMathModule() {}
void NormalModule::AddJsonModule() {}
void NormalModule::AddThreadModule() {}
