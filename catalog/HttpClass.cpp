// The HTTP server, client, cookie and form classes.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddHttpClass() {}
