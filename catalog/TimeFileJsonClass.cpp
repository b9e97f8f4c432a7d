// The classes Time, File and Json.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddTimeClass() {}
void NormalClass::AddFileClass() {}
void NormalClass::AddJsonClass() {}
