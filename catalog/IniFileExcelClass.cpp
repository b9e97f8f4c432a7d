// The classes IniFile, Excel, ExcelSheet and ExcelCell. Sheets and cells
// come from the methods of a workbook and of a sheet; scripts cannot create
// them.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kIniFileCtors[] = {
    {"", "Create an empty INI file object.", "var ini = new IniFile()"},
    {"path", "Create an INI object and set the file path.", "var ini = new IniFile(\"e:/test.ini\")"},
};
// Sections and keys can mostly be given by name or by position, and one row covers both, with an
// example line for each: findKey("Config","key") and findKey(0,"key"). Positions start at 0 and
// the find methods return -1 for a miss, so test the result before passing it on as an index. An
// object made without a path needs setFileName before loadIniFile. Changes reach the disk through
// saveIniFile. The def argument of getKeyValue is optional and is what comes back when the key is
// missing.
constexpr CatalogFunc kIniFileMethods[] = {
    {"setFileName", "path", "", "", "Set the INI file path.", "ini.setFileName(\"e:/test.ini\")"},
    {"getFileName", "", "string", "", "Get the current INI file path.", "var ininame = ini.getFileName()"},
    {"loadIniFile", "", "bool", "", "Load the INI file from disk, returns true on success.", "var loadSuc = ini.loadIniFile()"},
    {"saveIniFile", "", "bool", "", "Save the INI content to disk, returns true on success.", "var saveSuc = ini.saveIniFile()"},
    {"checkLoad", "", "bool", "", "Check whether the INI file has been loaded, auto-loads if not. Returns true when loaded.", "var check = ini.checkLoad()"},
    {"findSection", "", "int", "", "Find the section by name, returns its index (from 0) or -1 if not found.", "var sidx = ini.findSection(\"Config\")"},
    {"getSectionCount", "", "int", "", "Get the number of sections.", "var cnt = ini.getSectionCount()"},
    {"getSectionName", "sectionIdx", "string", "", "Get the section name by index.", "var name = ini.getSectionName(0)"},
    {"findKey", "section, keyname", "int", "", "find key.return index.(start from 0.not find return -1.)", "var kidx = ini.findKey(\"Config\",\"key\");\nvar kidx = ini.findKey(0,\"key\");"},
    {"getKeyCount", "section", "int", "", "Get the number of keys in a section.", "var cnt = ini.getKeyCount(\"Config\");\nvar cnt = ini.getKeyCount(0);"},
    {"getKeyName", "section, keyIdx", "string", "", "Get the key name by index in a section.", "var name = ini.getKeyName(\"Config\",0);\nvar name = ini.getKeyName(0,0);"},
    {"getKeyValue", "section, key, def", "string", "", "Get the value of a key, def is returned if the key is missing.", "var value = ini.getKeyValue(\"Config\",\"test\");\nvar value = ini.getKeyValue(0,\"test\",\"aaaa\");\nvar value = ini.getKeyValue(\"Config\",0,\"aaaa\");"},
    {"addSection", "section", "", "", "Add a new section.", "ini.addSection(\"Config1\",\"test\");"},
    {"delSection", "section", "", "", "Delete a section by name or index.", "ini.delSection(\"Config1\");\nini.delSection(0);"},
    {"setSectionName", "section, newName", "", "", "Rename a section.", "ini.setSectionName(\"Config\",\"Config2\");\nini.setSectionName(0,\"Config2\");"},
    {"delKey", "section, key", "", "", "Delete a key from a section.", "ini.delKey(\"Config\",\"key\");\nini.delKey(0,0);"},
    {"setKeyName", "section, key, newName", "", "", "Rename a key in a section.", "ini.setKeyName(\"Config\",\"key\",\"key1\");\nini.setKeyName(0,0,\"key1\");"},
    {"setKeyValue", "section, key, value", "", "", "Set the value of a key in a section.", "ini.setKeyValue(\"Config\",\"key\",\"value\");\nini.setKeyValue(0,0,\"value\");"},
    {"appendFile", "otherini", "", "", "Append the content of another INI file.", "ini.appendFile(otherIni);"},
};

// An array with a single record, because AddIniFileClass passes an array just as the larger groups
// do. The library field is empty although scripts can create the class, so no library is named for
// it. The record stops after the method table; the remaining fields, which the HTTP records spell
// out, take their defaults.
constexpr CatalogClass kIniFileClasses[] = {
    {"IniFile", true, "", kIniFileCtors, kIniFileMethods},
};

// The workbook starts without a path. The file name is given to load and save instead, so one
// object can read one file and write another.
constexpr CatalogCtor kExcelCtors[] = {
    {"", "new excel", "var excel = new Excel()"},
};
// This is the top of a chain: a workbook yields ExcelSheet objects, and a sheet yields ExcelCell
// objects. The class column carries those names, and that links one table to the next. The choice
// between name and index gets two rows here, for getWorksheet and removeWorksheet alike, with
// indexes counted from 0. The examples show the same calls used for both xlsx and csv paths.
constexpr CatalogFunc kExcelMethods[] = {
    {"load", "path", "bool", "", "load excel.", "var suc = excel.load(\"e:/test.xlsx\")\nvar suc = excel.load(\"e:/test.csv\")"},
    {"save", "path", "bool", "", "save excel.", "var suc = excel.save(\"e:/test.xlsx\")\nvar suc = excel.save(\"e:/test.csv\")"},
    {"getWorksheetCount", "", "int", "", "get worksheet cnt.", "var cnt = excel.getWorksheetCount()"},
    {"getWorksheet", "name", "", "ExcelSheet", "get worksheet object by name.", "var sheet = excel.getWorksheet(\"sheet1\")"},
    {"getWorksheet", "index", "", "ExcelSheet", "get worksheet object by index.(start from 0)", "var sheet = excel.getWorksheet(0)"},
    {"addWorksheet", "name", "", "ExcelSheet", "add worksheet.", "var sheet = excel.addWorksheet(\"sheet2\")"},
    {"removeWorksheet", "name", "", "", "remove worksheet by name.", "excel.removeWorksheet(\"sheet2\")"},
    {"removeWorksheet", "index", "", "", "remove worksheet by index.(start from 0)", "excel.removeWorksheet(0)"},
};
// "getIndex" is listed once: a second, identical record would only show the
// same completion item twice.
constexpr CatalogFunc kExcelSheetMethods[] = {
    {"getTotalRows", "", "int", "", "get max row.", "var rows = excelsheet.getTotalRows()"},
    {"getTotalCols", "", "int", "", "get max col.", "var clos = excelsheet.getTotalCols()"},
    {"getSheetName", "", "string", "", "get name.", "var name = excelsheet.getSheetName()"},
    {"setSheetName", "name", "", "", "set name.", "excelsheet.setSheetName(\"sheet2\")"},
    {"getCell", "name", "", "ExcelCell", "get cell by name.", "var cell = excelsheet.getCell(\"A5\")"},
    {"getCell", "rowIdx, cloName", "", "ExcelCell", "get cell.(rowIdx start from 0.)", "var cell = excelsheet.getCell(4,\"A\")"},
    {"getCell", "rowIdx, cloIdx", "", "ExcelCell", "get cell.(rowIdx and cloIdx start from 0)", "var cell = excelsheet.getCell(4,0)"},
    {"addCell", "name", "", "ExcelCell", "add cell.", "var cell = excelsheet.addCell(\"A5\")"},
    {"addCell", "rowIdx, cloName", "", "ExcelCell", "add cell.(rowIdx start from 0.)", "var cell = excelsheet.addCell(4,\"A\")"},
    {"addCell", "rowIdx, cloIdx", "", "ExcelCell", "add cell.(rowIdx and cloIdx start from 0)", "var cell = excelsheet.addCell(4,0)"},
    {"getIndex", "", "int", "", "add idx.", "var index = excelsheet.getIndex()"},
    {"setIndex", "index", "", "", "change idx.", "excelsheet.setIndex(1)"},
    {"mergeCells", "reference_string", "", "", "merge cells.", "excelsheet.mergeCells(\"A1:B5\")"},
    {"mergeCells", "leftTopCell, rightBottomCell", "", "", "merge cells.", "excelsheet.mergeCells(\"A1\",\"B5\")"},
    {"mergeCells", "leftRow, leftClo, rightRow, rightClo", "", "", "merge cells.", "excelsheet.mergeCells(0,0,4,1)"},
    {"setRowHeight", "row, height", "", "", "change row height.", "excelsheet.setRowHeight(0,60)"},
    {"setColWidth", "col, width", "", "", "change cols width.", "excelsheet.setColWidth(0,60)"},
    {"insertRow", "row", "", "", "insert row.", "excelsheet.insertRow(5)"},
    {"insertClo", "clo", "", "", "insert clo.", "excelsheet.insertClo(5)\r\nexcelsheet.insertClo(\"B\")"},
};
// A cell is reached through its sheet, where three spellings mean the same place: "A5", (4,"A")
// and (4,0), since row 5 has index 4 and column A has index 0. The ranges follow the same rule, so
// "A1:B5" equals (0,0,4,1). The three getters read one value under different conversions, and
// getDouble reports the type as float. Colours are strings of six hex digits in the order red,
// green, blue, without a leading sign: "ff0000" is red. Each border side has separate calls for
// colour and style.
constexpr CatalogFunc kExcelCellMethods[] = {
    {"getInt", "", "int", "", "get value. convert to int.", "var value = excelCell.getInt()"},
    {"getDouble", "", "float", "", "get value. convert to float.", "var value = excelCell.getDouble()"},
    {"getString", "", "string", "", "get value. convert to string.", "var value = excelCell.getString()"},
    {"set", "value", "", "", "set value.", "excelCell.set(0)\nexcelCell.set(\"111\")"},
    {"setFontColor", "rgb", "", "", "set font color.", "nexcelCell.setFontColor(\"ff0000\")"},
    {"setFontName", "name", "", "", "set font name.", "nexcelCell.setFontName(\"Microsoft YaHei UI\")"},
    {"setFontBold", "bold", "", "", "set font bold.", "nexcelCell.setFontBold(true)"},
    {"setFontSize", "size", "", "", "set font size.", "nexcelCell.setFontSize(20)"},
    {"setBackgroundColor", "rgb", "", "", "set background color.", "nexcelCell.setBackgroundColor(\"ffff00\")"},
    {"setTopBorderColor", "rgb", "", "", "set top border color.", "nexcelCell.setTopBorderColor(\"ffff00\")"},
    {"setTopBorderStyle", "style", "", "", "set top border style.", "nexcelCell.setTopBorderStyle(BORDER_STYLE_DASHED)"},
    {"setBottomBorderColor", "rgb", "", "", "set top bottom color.", "nexcelCell.setBottomBorderColor(\"ffff00\")"},
    {"setBottomBorderStyle", "style", "", "", "set bottom border style.", "nexcelCell.setBottomBorderStyle(BORDER_STYLE_DASHED)"},
    {"setLeftBorderColor", "rgb", "", "", "set left bottom color.", "nexcelCell.setLeftBorderColor(\"ffff00\")"},
    {"setLeftBorderStyle", "style", "", "", "set left border style.", "nexcelCell.setLeftBorderStyle(BORDER_STYLE_DASHED)"},
    {"setRightBorderColor", "rgb", "", "", "set right bottom color.", "nexcelCell.setRightBorderColor(\"ffff00\")"},
    {"setRightBorderStyle", "style", "", "", "set right border style.", "nexcelCell.setRightBorderStyle(BORDER_STYLE_DASHED)"},
    {"setDiagonalBorderColor", "rgb", "", "", "set diagonal bottom color.", "nexcelCell.setDiagonalBorderColor(\"ffff00\")"},
    {"setDiagonalBorderStyle", "style", "", "", "set diagonal border style.", "nexcelCell.setDiagonalBorderStyle(BORDER_STYLE_DASHED)"},
    {"setDiagonalBorderShow", "up, down", "", "", "set diagonal border show.", "nexcelCell.setDiagonalBorderShow(true,true)"},
};

// Only Excel has the creation flag, a library and a constructor table. The other two pass an empty
// constructor list and an empty library, as a script gets them from getWorksheet, addWorksheet,
// getCell or addCell. Their names must stay equal to those in the class columns of kExcelMethods
// and kExcelSheetMethods, or the returned type would name a class that this table does not define.
constexpr CatalogClass kExcelClasses[] = {
    {"Excel", true, "OVExcel.code", kExcelCtors, kExcelMethods},
    {"ExcelSheet", false, "", {}, kExcelSheetMethods},
    {"ExcelCell", false, "", {}, kExcelCellMethods},
};
// clang-format on

}  // namespace

// Has its own array, separate from the Excel one, so that either group can be added without the
// other.
void NormalClass::AddIniFileClass() { AddCatalogClasses(kIniFileClasses); }
// Hands over workbook, sheet and cell together. They belong in one call because the method tables
// refer to each other's classes by name.
void NormalClass::AddExcelClass() { AddCatalogClasses(kExcelClasses); }
