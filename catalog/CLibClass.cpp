// The classes that load a native library and call into it, from the native
// library "OVCLib.code".

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kCLibCtors[] = {
    {"libPath", "Load and call a native dynamic library (FFI). Only records libPath here, actually loads on load().", "var clibs = new CLib(libPath)"},
};
// The rows follow the order a script needs: the constructor only records the path, load opens the
// library, findFunc then looks up a function, and free releases the library. In the findFunc
// example the first "int" after the name is the return type and the other two are parameters,
// which is why tAdd is later called with two values, 100 and 300. The dots in the parameter text
// stand for further types.
constexpr CatalogFunc kCLibMethods[] = {
    {"load", "", "bool", "", "Load the dynamic library, returns true on success.", "var suc = clibs.load()"},
    {"free", "", "", "", "Release the loaded dynamic library.", "clibs.free()"},
    {"findFunc", "funcName, returnType, parm1Type, parm2Type, ......", "", "CLibFunc", "Get an exported function by name, returns a CLibFunc object. Type strings map to C++ types (e.g. \"int\", \"float\", \"string\", \"pointer\").", "var tAdd = clibs.findFunc(\"tAdd\",\"int\",\"int\",\"int\");"},
};
// The type list is the same as for findFunc, with a pointer in place of the function name: the
// return type first, then the parameter types.
constexpr CatalogCtor kCLibFuncCtors[] = {
    {"pointer, returnType, parm1Type, parm2Type, ......", "A native function, obtained from CLib.findFunc, callable via callFunc().", "var func = new CLibFunc(pointer,\"int\",\"int\",\"int\")"},
};
// Both return type strings are empty because the result depends on the return type given when the
// CLibFunc was made, so one fixed type would not fit every function.
constexpr CatalogFunc kCLibFuncMethods[] = {
    {"callFunc", "parm1, parm2, ......", "", "", "Call the native function with the given arguments, returns the result.", "var res = tAdd.callFunc(100,300);"},
};
// The example is three statements joined by \n. It shows the pairing a script has to keep: memory
// taken with malloc is given back with free on the same pointer.
constexpr CatalogCtor kCLibPointerCtors[] = {
    {"", "A memory address. Returned when a function returns \"pointer\", or create one to operate memory directly.", "var p = new CLibPointer();\np.malloc(4)\np.free()"},
};
// The read rows work at the current address, while the set rows take idx, an offset in bytes from
// that address. So setInt(1,0xff) writes the bytes at offsets 1 to 4, and the second int of a
// packed row of ints is at idx 4, not 1. Rows that yield an object name its class in the fourth
// string and leave the third empty: copyAddr and readPointer give a CLibPointer, readBytes a
// ByteArray.
constexpr CatalogFunc kCLibPointerMethods[] = {
    {"addAddr", "bytes", "", "", "add addr.", "ponter.addAddr(4)"},
    {"subAddr", "bytes", "", "", "sub addr.", "ponter.subAddr(4)"},
    {"copyAddr", "", "", "CLibPointer", "copy the addr.", "var newpoint = ponter.copyAddr()"},
    {"malloc", "bytes", "", "", "malloc.", "ponter.malloc(4);"},
    {"free", "", "", "", "free.", "ponter.free()"},
    {"isNull", "", "bool", "", "check if null.", "var isnull = ponter.isNull()"},
    {"readString", "", "string", "", "read string.", "var str = ponter.readString()"},
    {"readWString", "", "string", "", "read wstring.", "var wstr = ponter.readWString()"},
    {"readInt", "", "int", "", "Read 4 bytes from the current address as an int. auto=true advances the address by 4 after reading.", "var intv = ponter.readInt()"},
    {"readByte", "", "int", "", "Read 1 byte from the current address as an int (0-255).", "var intv = ponter.readByte()"},
    {"readShort", "", "int", "", "Read 2 bytes from the current address as an int.", "var intv = ponter.readShort()"},
    {"readInt64", "", "long", "", "Read 8 bytes from the current address as a long long.", "var intv = ponter.readInt64()"},
    {"readPointer", "", "", "CLibPointer", "Read an address from the current address, returns a CLibPointer. Reads 4 bytes on 32-bit, 8 bytes on 64-bit.", "var newpoint = ponter.readPointer()"},
    {"readBytes", "len", "", "ByteArray", "Read len bytes from the current address, returns a ByteArray.", "var byteArray = ponter.readBytes(100)"},
    {"setInt", "idx, intv", "", "", "Write intv to the 4 bytes starting at offset idx from the current address.", "ponter.setInt(1,0xff)"},
    {"setByte", "idx, intv", "", "", "Write intv (0-255) to the byte at offset idx from the current address.", "ponter.setByte(1,0xff)"},
    {"setShort", "idx, intv", "", "", "Write intv (0-65535) to the 2 bytes at offset idx from the current address.", "ponter.setShort(1,0xff)"},
    {"setInt64", "idx, longv", "", "", "Write longv to the 8 bytes at offset idx from the current address.", "ponter.setInt64(1,0xff)"},
    {"setFloat", "idx, floatv", "", "", "Write floatv to the 4 bytes at offset idx from the current address.", "ponter.setFloat(1,0.1)"},
    {"setDouble", "idx, floatv", "", "", "Write floatv to the 8 bytes at offset idx from the current address.", "ponter.setDouble(1,0.1)"},
    {"setPointer", "idx, pointer", "", "", "Write an address at offset idx, 4 bytes on 32-bit, 8 bytes on 64-bit.", "ponter.setPointer(1,0x1232faea)"},
    {"setString", "idx, str", "", "", "Write str at offset idx from the current address, length is the string length.", "ponter.setString(1,\"21212\")"},
};
constexpr CatalogCtor kCLibStructCtors[] = {
    {"type1, type2, ......", "A C structure definition. Pass member type strings in order; if C++ uses #pragma pack(n), append the alignment byte count as the last argument.", "var structInfo = new CLibStruct(\"int\",\"char\",\"short\")"},
};
// This describes a type and holds no elements. As several dimensions count as one, a C member
// int[2][3] is given as "int" with a count of 6.
constexpr CatalogCtor kCLibArrayCtors[] = {
    {"type1, cnt", "A C array definition: element type and element count. Used as a member of a CLibStruct. Multi-dim arrays are treated as one-dim.", "var arrayInfo_int = new CLibArray(\"int\",3)"},
};
// The CLibStruct has to exist first, as it supplies the layout. The form that also takes a
// clibPointer is told in the description and has no row of its own.
constexpr CatalogCtor kCLibStructDataCtors[] = {
    {"clibStruct", "A C structure instance built from a CLibStruct. Also constructible as new CLibStructData(clibStruct, clibPointer) to copy data from an address.", "var structData = new CLibStructData(structInfo)"},
};
// idx selects the member, and the script must pick the accessor that fits the type declared for it
// in the CLibStruct. getFloat and getDouble both report "float", so the return type alone does not
// tell the two widths apart. The set rows give no return type, and setCallBack is the one setter
// without a matching getter.
constexpr CatalogFunc kCLibStructDataMethods[] = {
    {"addr", "", "", "CLibPointer", "get addr.", "var pointer = structData_test.addr()"},
    {"getInt", "idx", "int", "", "read int member.", "var intv = structData_test.getInt(idx)"},
    {"getInt64", "idx", "long", "", "read int64 member.", "var longv = structData_test.getInt64(idx)"},
    {"getBool", "idx", "bool", "", "read bool member.", "var boolv = structData_test.getBool(idx)"},
    {"getFloat", "idx", "float", "", "read float member.", "var floatv = structData_test.getFloat(idx)"},
    {"getDouble", "idx", "float", "", "read double member.", "var floatv = structData_test.getDouble(idx)"},
    {"getString", "idx", "string", "", "read char* member.", "var str = structData_test.getString(idx)"},
    {"getWString", "idx", "string", "", "read wchar* member.", "var wstr = structData_test.getWString(idx)"},
    {"getPointer", "idx", "", "CLibPointer", "read pointer member.", "var pointer = structData_test.getPointer(idx)"},
    {"getStruct", "idx", "", "CLibStructData", "read struct member.", "var pointer = structData_test.getStruct(idx)"},
    {"getArray", "idx", "", "CLibArray", "read array member.", "var array = structData_test.getArray(idx)"},
    {"setInt", "idx, value", "", "", "set int member.", "structData_test.setInt(idx,1)"},
    {"setInt64", "idx, value", "", "", "set int64 member.", "structData_test.setInt64(idx,1)"},
    {"setBool", "idx, value", "", "", "set bool member.", "structData_test.setBool(idx,true)"},
    {"setFloat", "idx, value", "", "", "set float member.", "structData_test.setFloat(idx,1.0)"},
    {"setDouble", "idx, value", "", "", "set double member.", "structData_test.setDouble(idx,1.0)"},
    {"setString", "idx, value", "", "", "set string member.", "structData_test.setString(idx,\"1111\")"},
    {"setWString", "idx, value", "", "", "set wstring member.", "structData_test.setWString(idx,WSTRING(\"1111\"))"},
    {"setPointer", "idx, value", "", "", "set pointer member.", "structData_test.setPointer(idx,pointer)"},
    {"setStruct", "idx, value", "", "", "set struct member.", "structData_test.setStruct(idx,structData)"},
    {"setArray", "idx, value", "", "", "set array member.", "structData_test.setArray(idx,arrayData)"},
    {"setCallBack", "idx, callback", "", "", "set callback member.", "structData_test.setCallBack(idx,callback)"},
};
// The argument is a CLibArray, which carries the element type and count. The arrayInfo_int of the
// example matches the one made in kCLibArrayCtors, an array of 3 ints.
constexpr CatalogCtor kCLibArrayDataCtors[] = {
    {"clibArray", "array object", "var arrayData_int = new CLibArrayData(arrayInfo_int)"},
};
// getString, getWString, setString and setWString have two rows each: with idx they address one
// element, without it the whole array as text, as for char [xx]. A lookup by name must therefore
// expect more than one row. There are no rows for nested arrays, in line with several dimensions
// being treated as one.
constexpr CatalogFunc kCLibArrayDataMethods[] = {
    {"getInt", "idx", "int", "", "get int.", "var intv = arrayData.getInt(idx)"},
    {"getInt64", "idx", "long", "", "get int64.", "var longv = arrayData.getInt64(idx)"},
    {"getBool", "idx", "bool", "", "get bool.", "var boolv = arrayData.getBool(idx)"},
    {"getFloat", "idx", "float", "", "get float.", "var floatv = arrayData.getFloat(idx)"},
    {"getDouble", "idx", "float", "", "get double.", "var floatv = arrayData.getDouble(idx)"},
    {"getString", "idx", "string", "", "get string.", "var str = arrayData.getString(idx)"},
    {"getString", "", "string", "", "get string.(char [xx])", "var str = arrayData.getString()"},
    {"getWString", "idx", "string", "", "get wstring.", "var wstr = arrayData.getWString(idx)"},
    {"getWString", "", "string", "", "get wstring.(wchar [xx])", "var wstr = arrayData.getWString()"},
    {"getPointer", "idx", "", "CLibPointer", "get pointer.", "var pointer = arrayData.getPointer(idx)"},
    {"getStruct", "idx", "", "CLibStructData", "get struct.", "var struct = arrayData.getStruct(idx)"},
    {"setInt", "idx, value", "", "", "set int.", "arrayData.setInt(idx,1)"},
    {"setInt64", "idx, value", "", "", "set int64.", "arrayData.setInt64(idx,1)"},
    {"setBool", "idx, value", "", "", "set bool.", "arrayData.setBool(idx,true)"},
    {"setFloat", "idx, value", "", "", "set float.", "arrayData.setFloat(idx,1.0)"},
    {"setDouble", "idx, value", "", "", "set double.", "arrayData.setDouble(idx,1.0)"},
    {"setString", "idx, value", "", "", "set string.", "arrayData.setString(idx,\"1111\")"},
    {"setString", "value", "", "", "set string.(char [xx])", "arrayData.setString(\"1111\")"},
    {"setWString", "idx, value", "", "", "set wstring.", "arrayData.setWString(idx,WSTRING(\"1111\"))"},
    {"setWString", "value", "", "", "set wstring.(wchar [xx])", "arrayData.setWString(WSTRING(\"1111\"))"},
    {"setPointer", "idx, value", "", "", "set pointer.", "arrayData.setPointer(idx,pointer)"},
    {"setStruct", "idx, value", "", "", "set struct.", "arrayData.setStruct(idx,structData)"},
};
// The type list has no fixed length, so threadDel can only come at the end. In the second example
// the three "int" strings are the return type and two parameters, and true is threadDel.
constexpr CatalogCtor kCLibCallBackCtors[] = {
    {"ovfunc, returnType, parm1Type, parm2Type, ......", "CLibCallBack", "var callback = new CLibCallBack(ovfunc,\"int\",\"int\",\"int\");"},
    {"ovfunc, returnType, parm1Type, parm2Type, ......, threadDel", "CLibCallBack", "var callback = new CLibCallBack(ovfunc,\"int\",\"int\",\"int\",true);"},
};
// All eight rows name the same library, "OVCLib.code". CLibStruct, CLibArray and CLibCallBack have
// no methods and pass {}, since C++ has no arrays of length zero to name instead. The class names
// are also used as return types in the method tables above, so renaming a class here means
// changing those strings too.
constexpr CatalogClass kCLibClass[] = {
    {"CLib", true, "OVCLib.code", kCLibCtors, kCLibMethods, "", {}},
    {"CLibFunc", true, "OVCLib.code", kCLibFuncCtors, kCLibFuncMethods, "", {}},
    {"CLibPointer", true, "OVCLib.code", kCLibPointerCtors, kCLibPointerMethods, "", {}},
    {"CLibStruct", true, "OVCLib.code", kCLibStructCtors, {}, "", {}},
    {"CLibArray", true, "OVCLib.code", kCLibArrayCtors, {}, "", {}},
    {"CLibStructData", true, "OVCLib.code", kCLibStructDataCtors, kCLibStructDataMethods, "", {}},
    {"CLibArrayData", true, "OVCLib.code", kCLibArrayDataCtors, kCLibArrayDataMethods, "", {}},
    {"CLibCallBack", true, "OVCLib.code", kCLibCallBackCtors, {}, "", {}},
};
// clang-format on

}  // namespace

// One call adds all eight classes together, which suits rows that refer to each other: findFunc,
// for example, returns a CLibFunc. ByteArray, the return class of readBytes, is added separately
// by AddByteArrayClass.
void NormalClass::AddCLibClass() { AddCatalogClasses(kCLibClass); }
