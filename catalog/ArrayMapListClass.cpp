// The classes Array, Map and List.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddArrayClass() {}
void NormalClass::AddMapClass() {}
void NormalClass::AddListClass() {}
