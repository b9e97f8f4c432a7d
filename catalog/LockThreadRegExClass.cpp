// The classes Lock, Thread, Event and RegEx.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddLockClass() {}
void NormalClass::AddThreadClass() {}
void NormalClass::AddRegExClass() {}
