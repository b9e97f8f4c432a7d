// The classes Time, File and Json.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kTimeCtors[] = {
    {"", "Create a Time object initialized with the current time.", "var t = new Time()"},
    {"timestamp", "Create a Time object initialized from a second-level timestamp.", "var t = new Time(timestamp)"},
};
// The numbers follow the C struct tm ranges, not the calendar as people write it. For 2018/1/1,
// year() gives 118 and mon() gives 0, so a script adds 1900 and 1 before showing them, while
// mday() is already 1. yday() also starts at 0 and reaches 365 only in a leap year. strftime needs
// no such correction, as %Y prints 2018. In strptime the plain text of the format, here "Now is ",
// has to match the input as well as the fields. time() returns seconds, the unit the constructor's
// timestamp takes, so a value can be carried from one object to another.
constexpr CatalogFunc kTimeMethods[] = {
    {"year", "", "int", "", "get year that passed since 1900", "var nowYear = myTime.year()"},
    {"mon", "", "int", "", "get mon.[0-11]", "var nowMon = myTime.mon()"},
    {"mday", "", "int", "", "get days of the month.[1-31]", "var nowDay = myTime.mday()"},
    {"hour", "", "int", "", "get hour.[0-23]", "var nowHour = myTime.hour()"},
    {"min", "", "int", "", "get minute.[0-59]", "var nowMin = myTime.min()"},
    {"sec", "", "int", "", "get second.[0-59]", "var nowSec = myTime.sec()"},
    {"wday", "", "int", "", "get day of the week.[0-6].0 is sunday", "var nowWeek = myTime.wday()"},
    {"yday", "", "int", "", "get day of the year.[0-365].", "var yearDay = myTime.yday()"},
    {"setYear", "y", "", "", "set year.year after 1900.", "myTime.setYear(1)"},
    {"setMon", "m", "", "", "set month.[1-31].", "myTime.setMon(1)"},
    {"setMDay", "m", "", "", "set day of the month.[1-31]", "myTime.setMDay(1)"},
    {"setHour", "h", "", "", "set hour.[0-23]", "myTime.setHour(1)"},
    {"setMin", "m", "", "", "set minute.[0-59]", "myTime.setMin(1)"},
    {"setSec", "s", "", "", "set second.[0-59]", "myTime.setSec(1)"},
    {"setWDay", "w", "", "", "set day of the week.[0-6].0 is sunday", "myTime.setWDay(1)"},
    {"setYDay", "y", "", "", "set day of the year.[0-365].", "myTime.setYDay(1)"},
    {"time", "", "int", "", "Convert to a second-level timestamp.", "var thisTime = myTime.time()"},
    {"strftime", "format", "string", "", "Format the time into a string using the given format (e.g. %Y/%m/%d %H:%M:%S).", "var timeStr = myTime.strftime(\"Now is %Y/%m/%d %H:%M:%S\")"},
    {"strptime", "timestr, format", "", "", "Initialize the Time object by parsing timestr with the given format.", "myTime.strptime(\"Now is 2018/1/1 1:1:1\",\"Now is %Y/%m/%d %H:%M:%S\")"},
};

// The row ends after the method table, which leaves the later members of CatalogClass at their
// defaults; the MySQL and SQLite rows spell those members out.
constexpr CatalogClass kTimeClasses[] = {
    {"Time", true, "", kTimeCtors, kTimeMethods},
};

// The two rows are the same constructor with and without a mode. Leaving the mode out opens the
// file for reading only, so a script that means to write has to pass one, as the second sample
// does with "w".
constexpr CatalogCtor kFileCtors[] = {
    {"path", "Open a file, default mode is read-only 'r'.", "var f = new File(\"c:/test.txt\");\nnormal mode is 'r'"},
    {"path, mode", "Open a file with the given mode (r/w/a/r+/w+/a+/rb/wb/ab...).", "var f = new File(\"c:/test.txt\",\"w\");"},
};
// Lengths are in bytes and have different defaults: read() stops at 4096, so a file of 10000 bytes
// takes three calls returning 4096, 4096 and 1808, while readBytes falls back to the writable
// length of the ByteArray and writeBytes to the whole content. writeBytes("file value!",5) writes
// just "file " with its trailing space. seek takes its origin from the constants of the file
// module, so seek(100,file::SEEK_SET) counts 100 bytes from the start.
constexpr CatalogFunc kFileMethods[] = {
    {"size", "", "int", "", "Get the file size in bytes.", "myFile.size()"},
    {"read", "", "string", "", "Read up to 4096 bytes from the file, returns the content.", "var v = myFile.read()"},
    {"read", "len", "string", "", "Read len bytes from the file, returns the content.", "var v = myFile.read(100)"},
    {"readLine", "", "string", "", "Read a line from the file, ends with '\\n'.", "var v = myFile.readLine()"},
    {"readBytes", "byteArray, len", "int", "", "Read len bytes into the ByteArray (len defaults to the writable length), returns the read length.", "var bytes = new ByteArray();\r\nvar v = myFile.readBytes(bytes);\r\n\r\nvar v = myFile.readBytes(bytes,100);"},
    {"write", "value", "", "", "Write a string or number to the file.", "myFile.write(\"file value!\")"},
    {"writeBytes", "bytes, len", "", "", "Write bytes (string or ByteArray) to the file, len defaults to all content.", "myFile.writeBytes(\"file value!\",5);\r\nvar byteArray = new ByteArray();\r\nbyteArray.writeString(\"hello\")\r\nmyFile.writeBytes(byteArray);"},
    {"flush", "", "", "", "Flush buffered changes to the file.", "myFile.flush()"},
    {"close", "", "", "", "Close the file.", "myFile.close()"},
    {"exists", "", "bool", "", "Check whether the file exists, returns true if it does.", "var haveFile = myFile.exists()"},
    {"rename", "", "", "", "Rename the opened file.", "myFile.rename(\"newName.txt\")"},
    {"mkdir", "", "", "", "Create the directory of the current file path.", "myFile.mkdir()"},
    {"remove", "", "", "", "Delete the current file.", "myFile.remove()"},
    {"seek", "offset, origin", "", "", "Set the file offset, origin uses file::SEEK_SET/SEEK_CUR/SEEK_END.", "myFile.seek(100,file::SEEK_SET)"},
};

// The flag after the name is true here, as it is for the other classes whose samples create an
// object with new; the classes that scripts get only from other objects carry false.
constexpr CatalogClass kFileClasses[] = {
    {"File", true, "", kFileCtors, kFileMethods},
};

// Both rows yield the same kind of object: the first is a start for add and addObject, the second
// takes its content from the text. toJsonString in the table below is the way back from object to
// text.
constexpr CatalogCtor kJsonCtors[] = {
    {"", "Create an empty JSON object.", "var myJson = new Json()"},
    {"jsonstr", "Create a JSON object by parsing the given JSON string.", "var myJson = new Json(jsonstr)"},
};
// One class stands for objects and arrays alike, so the methods divide by what the value holds:
// add and its variants take a key, push and its variants extend an array, and get and set accept a
// key or an index. addObject and addArray return the new child, so nesting is built by calling
// methods on the result: after var newJson = myJson.addObject("json1"), newJson.add("int",1) fills
// the inner object. get returns a Json, whereas getInt, getString and their like return a
// converted plain value. keys() returns a script Array, not a Json.
constexpr CatalogFunc kJsonMethods[] = {
    {"add", "key", "", "", "Add a key-value pair, value can be string, number, bool, Json or Array.", "myJson.add(\"string\",\"string\")\nmyJson.add(\"int\",1)\nmyJson.add(\"float\",0.111)\nmyJson.add(\"bool\",false)\nmyJson.add(\"otherJson\",otherJson)"},
    {"addObject", "key", "", "Json", "Add a new empty Json object under the key, returns it.", "var newJson = myJson.addObject(\"json1\")"},
    {"addArray", "key", "", "Json", "Add a new empty Array under the key, returns it.", "var newJsonArr = myJson.addArray(\"json2\")"},
    {"push", "value", "", "", "Push a value when this Json is an array, value can be string, number, bool, Json or Array.", "myJson.push(\"string\")\nmyJson.push(1)\nmyJson.push(0.111)\nmyJson.push(false)\nmyJson.push(otherJson)"},
    {"pushObject", "", "", "Json", "Push a new empty Json object when this Json is an array, returns it.", "var newJson = myJson.pushObject()"},
    {"pushArray", "", "", "Json", "Push a new empty Array when this Json is an array, returns it.", "var newJsonArr = myJson.pushArray()"},
    {"size", "", "int", "", "Get the number of elements when this Json is an array.", "myJson.size()"},
    {"get", "key", "", "Json", "Get the value by key (object) or index (array).", "var value = myJson.get(\"key\")\nvar value = myJson.get(1)"},
    {"getInt", "key", "int", "", "Get the value converted to int.", "var value = myJson.getInt(\"key\")\nvar value = myJson.getInt(1)"},
    {"getLong", "key", "long", "", "Get the value converted to long.", "var value = myJson.getLong(\"key\")\nvar value = myJson.getLong(1)"},
    {"getFloat", "key", "float", "", "Get the value converted to float.", "var value = myJson.getFloat(\"key\")\nvar value = myJson.getFloat(1)"},
    {"getString", "key", "string", "", "Get the value converted to string.", "var value = myJson.getString(\"key\")\nvar value = myJson.getString(1)"},
    {"set", "key, value", "", "", "Set the value by key (object) or index (array), value can be any type.", "myJson.set(\"string\",\"string\")\nmyJson.set(\"int\",1)\nmyJson.set(\"float\",0.111)\nmyJson.set(\"bool\",false)\nmyJson.set(\"otherJson\",otherJson)\nmyJson.set(4,\"string\")\nmyJson.set(3,1)\nmyJson.set(2,0.111)\nmyJson.set(1,false)\nmyJson.set(0,otherJson)"},
    {"setInt", "key, value", "", "", "Set the value converted to int.", "myJson.setInt(\"int\",1)\nmyJson.setInt(3,1)"},
    {"setLong", "key, value", "", "", "Set the value converted to long.", "myJson.setLong(\"int\",1)\nmyJson.setLong(3,1)"},
    {"setFloat", "key, value", "", "", "Set the value converted to float.", "myJson.setFloat(\"float\",0.111)\nmyJson.setFloat(3,0.111)"},
    {"setBool", "key, value", "", "", "Set the value converted to bool.", "myJson.setBool(\"bool\",false)\nmyJson.setBool(3,true)"},
    {"setString", "key, value", "", "", "Set the value converted to string.", "myJson.setString(\"string\",\"string\")\nmyJson.setString(3,\"string\")"},
    {"toJsonString", "", "", "", "Serialize the Json object into a JSON string.", "var jsonStr = myJson.toJsonString()"},
    {"keys", "", "", "Array", "Get all key names, returns an Array.", "var array = myJson.keys()"},
};

// Refers to the constructor and method tables by name, so they have to stay above it. Their
// lengths come from the initializers, so a new method row needs no count updated here.
constexpr CatalogClass kJsonClasses[] = {
    {"Json", true, "", kJsonCtors, kJsonMethods},
};
// clang-format on

}  // namespace

// Adds the Time table alone; a class put into kTimeClasses later would be added by this same call.
void NormalClass::AddTimeClass() { AddCatalogClasses(kTimeClasses); }
// Independent of the Time and Json calls, as the three tables share no rows.
void NormalClass::AddFileClass() { AddCatalogClasses(kFileClasses); }
// Passes the table, not the single row, because AddCatalogClasses takes a set of classes even when
// there is one.
void NormalClass::AddJsonClass() { AddCatalogClasses(kJsonClasses); }
