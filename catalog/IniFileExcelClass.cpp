// The classes IniFile, Excel, ExcelSheet and ExcelCell.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddIniFileClass() {}
void NormalClass::AddExcelClass() {}
