// The classes MySQL and SQLite.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddMySqlClass() {}
void NormalClass::AddSqlLiteClass() {}
