// The class registry's first entries for the logger module's classes; the
// logger module replaces them with its own records.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddLoggerClass() {}
