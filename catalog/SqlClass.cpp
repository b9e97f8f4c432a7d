// The database clients MySQL and SQLite, each from a native library of its own.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kMySQLCtors[] = {
    {"ip, port, user, pwd, dbname, \"utf8\"", "MySQL database client, charset defaults to utf8.", "var mysql = new MySQL(\"127.0.0.1\",3306,\"root\",\"tarn\",\"test\",\"gbk\")"},
};
// A row holds the method name, its arguments, a plain result type, a result class, a description
// and a sample call. An overload is a row of its own under the same name, so update is listed for
// bare SQL, for loose parameters and for an Array. Placeholders fill from left to right: in
// update("update test SET i=? WHERE j=?",111,222) the 111 goes to i and the 222 to j, and
// [111,222] binds the same way. A read goes through connect, query and next before a getter,
// because the getters work on the row that next has moved to.
constexpr CatalogFunc kMySQLMethods[] = {
    {"connect", "", "bool", "", "Connect to the MySQL server, returns true on success.", "mysql.connect()"},
    {"closeConnect", "", "", "", "Close the database connection.", "mysql.closeConnect()"},
    {"update", "sql", "bool", "", "Execute an insert/update/delete SQL, returns true on success.", "mysql.update(sql)"},
    {"update", "sql, parm1, ...", "bool", "", "Execute an insert/update/delete SQL with '?' placeholders for parameters, prevents SQL injection.", "mysql.update(\"update test SET i=? WHERE j=?\",111,222)"},
    {"update", "sql, array", "bool", "", "Execute an insert/update/delete SQL with an Array of '?' placeholders.", "mysql.update(\"update test SET i=? WHERE j=?\",[111,222])"},
    {"query", "sql", "bool", "", "Execute a SELECT SQL, returns true on success, then iterate rows with next().", "mysql.query(sql)"},
    {"query", "sql, parm1, ...", "bool", "", "Execute a SELECT SQL with '?' placeholders for parameters.", "mysql.query(\"select * from test where i=? and j=?\",111,222)"},
    {"query", "sql, array", "bool", "", "Execute a SELECT SQL with an Array of '?' placeholders.", "mysql.query(\"select * from test where i=? and j=?\",[111,222])"},
    {"next", "", "bool", "", "Move to the next row of the result set, returns true while a row remains.", "mysql.next()"},
    {"getString", "index", "string", "", "Get the column value of the current row as a string, by index or column name.", "var str = mysql.getString(0)\nvar str = mysql.getString(\"key\")"},
    {"getInt", "index", "int", "", "Get the column value of the current row as an int, by index or column name.", "var i = mysql.getInt(0)\nvar i = mysql.getInt(\"key\")"},
    {"getLong", "index", "long", "", "Get the column value of the current row as a long, by index or column name.", "var i = mysql.getLong(0)\nvar i = mysql.getLong(\"key\")"},
    {"getFloat", "index", "float", "", "Get the column value of the current row as a float, by index or column name.", "var i = mysql.getFloat(0)\nvar i = mysql.getFloat(\"key\")"},
    {"getDouble", "index", "float", "", "Get the column value of the current row as a double, by index or column name.", "var i = mysql.getDouble(0)\nvar i = mysql.getDouble(\"key\")"},
    {"getBytes", "index", "", "ByteArray", "Get the column value of the current row as a ByteArray, by index or column name.", "var byteArray = mysql.getBytes(0)\nvar byteArray = mysql.getBytes(\"key\")"},
    {"getValue", "index", "", "", "Get the column value of the current row, the type follows the database column type.", "var i = mysql.getValue(0)\nvar i = mysql.getValue(\"key\")"},
    {"getResultColumnName", "", "", "Array", "Get the column names of the result set, returns an Array.", "var arr = mysql.getResultColumnName()"},
    {"getAffectedRows", "", "int", "", "Get the number of rows affected by the last update.", "var row = mysql.getAffectedRows()"},
    {"getLastInsertID", "", "int", "", "Get the auto-increment ID of the last insert.", "var row = mysql.getLastInsertID()"},
    {"setAutoCommit", "auto", "", "", "Set auto-commit on/off, false to group statements into a transaction.", "mysql.setAutoCommit(false)"},
    {"escapeString", "value", "string", "", "Escape special characters in a string or ByteArray to make it safe for SQL.", "var str = mysql.escapeString(s)\nvar str = mysql.escapeString(byteArray)"},
    {"beginTransaction", "", "", "", "Begin a database transaction.", "mysql.beginTransaction()"},
    {"commit", "", "", "", "Commit the current transaction.", "mysql.commit()"},
    {"rollback", "", "", "", "Roll back the current transaction.", "mysql.rollback()"},
    {"freeQuery", "", "", "", "Release the query result buffer.", "mysql.freeQuery()"},
    {"getErr", "", "string", "", "Get the last error message of the MySQL operation.", "var err = mysql.getErr()"},
};
// Joins the script name to the two tables above, which must stay declared before this line because
// the row refers to them by name. The constructor's sixth argument shows its default, "utf8", in
// the argument text, while the sample call passes "gbk" in that place to show it being replaced.
// This is an array of one row because AddCatalogClasses is given whole tables.
constexpr CatalogClass kMySqlClass[] = {
    {"MySQL", true, "RADeVAZ.code", kMySQLCtors, kMySQLMethods, "", {}},
};
// One row covers both ways to construct the object, since outTime may be left out. The sample
// passes only a file name, so that object does not wait on a locked database; a second argument of
// 2000 would make it wait up to two seconds. A mistyped path does not show up as a missing file,
// because the file is created.
constexpr CatalogCtor kSQLiteCtors[] = {
    {"fileName, outTime", "SQLite database client, outTime is the wait time in ms when the database is locked (default no wait). A missing file is created automatically.", "var sqlite = new SQLite(\"e:/aaa.db\")"},
};
// Mirrors the MySQL table under the same method names, so a script can move between the two
// clients with few changes; setAutoCommit and escapeString are listed for MySQL alone. The texts
// are separate copies, so a change to a shared method has to be made in both tables. The getters
// accept a position or a column name, and positions start at 0, so getString(0) reads the first
// column. Where a sample shows both forms, a \n inside the string puts each on its own line.
constexpr CatalogFunc kSQLiteMethods[] = {
    {"connect", "", "bool", "", "Connect to the SQLite database, returns true on success.", "sqlite.connect()"},
    {"closeConnect", "", "", "", "Close the database connection.", "sqlite.closeConnect()"},
    {"update", "sql", "bool", "", "Execute an insert/update/delete SQL.", "sqlite.update(sql)"},
    {"update", "sql, parm1, ...", "bool", "", "Execute an insert/update/delete SQL with '?' placeholders for parameters.", "sqlite.update(\"update test SET i=? WHERE j=?\",111,222)"},
    {"update", "sql, array", "bool", "", "Execute an insert/update/delete SQL with an Array of '?' placeholders.", "sqlite.update(\"update test SET i=? WHERE j=?\",[111,222])"},
    {"query", "sql", "bool", "", "Execute a SELECT SQL, returns true on success, then iterate rows with next().", "sqlite.query(sql)"},
    {"query", "sql, parm1, ...", "bool", "", "Execute a SELECT SQL with '?' placeholders for parameters.", "sqlite.query(\"select * from test where i=? and j=?\",111,222)"},
    {"query", "sql, array", "bool", "", "Execute a SELECT SQL with an Array of '?' placeholders.", "sqlite.query(\"select * from test where i=? and j=?\",[111,222])"},
    {"next", "", "bool", "", "Move to the next row of the result set, returns true while a row remains.", "sqlite.next()"},
    {"getString", "index", "string", "", "Get the column value of the current row as a string, by index or column name.", "var str = sqlite.getString(0)\nvar str = sqlite.getString(\"key\")"},
    {"getInt", "index", "int", "", "Get the column value of the current row as an int, by index or column name.", "var i = sqlite.getInt(0)\nvar i = sqlite.getInt(\"key\")"},
    {"getLong", "index", "long", "", "Get the column value of the current row as a long, by index or column name.", "var i = sqlite.getLong(0)\nvar i = sqlite.getLong(\"key\")"},
    {"getFloat", "index", "float", "", "Get the column value of the current row as a float, by index or column name.", "var f = sqlite.getFloat(0)\nvar i = sqlite.getFloat(\"key\")"},
    {"getDouble", "index", "float", "", "Get the column value of the current row as a double, by index or column name.", "var f = sqlite.getDouble(0)\nvar i = sqlite.getDouble(\"key\")"},
    {"getBytes", "index", "", "ByteArray", "Get the column value of the current row as a ByteArray, by index or column name.", "var byteArray = sqlite.getBytes(0)\nvar byteArray = sqlite.getBytes(\"key\")"},
    {"getValue", "index", "", "", "Get the column value of the current row, the type follows the database column type.", "var i = sqlite.getValue(0)\nvar i = sqlite.getValue(\"key\")"},
    {"freeQuery", "", "", "", "Release the query result buffer.", "sqlite.freeQuery()"},
    {"getErr", "", "string", "", "Get the last error message of the SQLite operation.", "var err = sqlite.getErr()"},
    {"getResultColumnName", "", "", "Array", "Get the column names of the result set, returns an Array.", "var arr = sqlite.getResultColumnName()"},
    {"getAffectedRows", "", "int", "", "Get the number of rows affected by the last update.", "var row = sqlite.getAffectedRows()"},
    {"getLastInsertID", "", "int", "", "Get the auto-increment ID of the last insert.", "var row = sqlite.getLastInsertID()"},
    {"beginTransaction", "", "", "", "Begin a database transaction.", "sqlite.beginTransaction()"},
    {"commit", "", "", "", "Commit the current transaction.", "sqlite.commit()"},
    {"rollback", "", "", "", "Roll back the current transaction.", "sqlite.rollback()"},
};
// The string "SQLite" is the name scripts write after new, and the sample calls above use it, so
// those must change together. The spelling of the C++ constant is local to this file and does not
// reach the table's text.
constexpr CatalogClass kSqlLiteClass[] = {
    {"SQLite", true, "OVSQLite.code", kSQLiteCtors, kSQLiteMethods, "", {}},
};
// clang-format on

}  // namespace

// Hands over the whole table without a row count, so another row in kMySqlClass needs no change
// here. The tables have static storage, which keeps their arrays and strings valid after this call
// returns.
void NormalClass::AddMySqlClass() { AddCatalogClasses(kMySqlClass); }

// Kept apart from AddMySqlClass, so each client is added by a call of its own and neither method
// depends on the other having run. The table sits in the unnamed namespace, so this method is the
// way other source files reach it.
void NormalClass::AddSqlLiteClass() { AddCatalogClasses(kSqlLiteClass); }
