// The class ByteArray: a growable byte buffer with a read position, a write
// position and a byte order.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kByteArrayCtors[] = {
    {"", "normal buffer size.(4096)", "var myByte = new ByteArray()"},
    {"size", "Create a byte buffer with a custom size, default is 4KB and grows automatically.", "var myByte = new ByteArray(1024 * 10)"},
};
// The read and write rows work at the two positions, while getByte and setByte take pos and leave
// the positions alone. Byte order matters for writeInt(1): the default gives the bytes 0, 0, 0, 1,
// and setLittleEndian(true) before it gives 1, 0, 0, 0, so a reader must use the same order as the
// writer. readString has one row per parameter list. In the descriptions the backslash of '\\0' is
// doubled to keep it as visible text; a single one would put a real zero byte into the string, and
// code that reads it as a C string would stop there.
constexpr CatalogFunc kByteArrayMethods[] = {
    {"setLittleEndian", "true", "", "", "Set endian mode, littleEndian=true for little-endian. Default is big-endian.", "myByte.setLittleEndian(true)"},
    {"isLittleEndian", "", "bool", "", "Get the endian mode, true=little-endian, false=big-endian.", "var isLE = myByte.isLittleEndian()"},
    {"getSize", "", "int", "", "Get the current buffer capacity in bytes.", "var size = myByte.getSize()"},
    {"expand", "bytes", "", "", "Expand the buffer capacity by the given number of bytes.", "myByte.expand(1024 * 100)"},
    {"setWritePos", "pos", "", "", "Set the write position.", "myByte.setWritePos(0)"},
    {"getWritePos", "", "int", "", "Get the current write position.", "var pos = myByte.getWritePos()"},
    {"setReadPos", "pos", "", "", "Set the read position.", "myByte.setReadPos(0)"},
    {"getReadPos", "", "int", "", "Get the current read position.", "var pos = myByte.getReadPos()"},
    {"writeInt", "v", "bool", "", "Write an int (4 bytes) at the write position.", "myByte.writeInt(1)"},
    {"writeFloat", "f", "bool", "", "Write a float (4 bytes) at the write position.", "myByte.writeFloat(1.0)"},
    {"writeBool", "b", "bool", "", "Write a bool (1 byte) at the write position.", "myByte.writeBool(true)"},
    {"writeByte", "v", "bool", "", "Write a byte (1 byte) at the write position.", "myByte.writeByte('c')"},
    {"writeString", "str", "bool", "", "Write a string at the write position, terminated by '\\0'.", "myByte.writeString(\"i'm a string\")"},
    {"writeBytes", "byteArray, len", "bool", "", "Write a ByteArray at the write position, len defaults to its content length.", "myByte.writeBytes(v,100)"},
    {"readInt", "", "int", "", "Read an int (4 bytes) at the read position, advances the read position.", "var v = myByte.readInt()"},
    {"readFloat", "", "float", "", "Read a float (4 bytes) at the read position.", "var v = myByte.readFloat()"},
    {"readBool", "", "bool", "", "Read a bool (1 byte) at the read position.", "var v = myByte.readBool()"},
    {"readByte", "", "int", "", "Read a byte (1 byte) at the read position.", "var v = myByte.readByte()"},
    {"readString", "", "string", "", "Read a string at the read position, stopping at '\\0'.", "var v = myByte.readString()"},
    {"readString", "len", "string", "", "Read a string of the given length at the read position.", "var v = myByte.readString(10)"},
    {"readBytes", "len", "", "ByteArray", "Read len bytes, returns a new ByteArray.", "var other = myByte.readBytes(100)"},
    {"getByte", "pos", "int", "", "Read the byte at pos without changing the read position.", "var v = myByte.getByte(0)"},
    {"setByte", "pos, v", "bool", "", "Set the byte at pos without changing the write position.", "myByte.setByte(0,'a')"},
    {"clear", "", "", "", "Reset the buffer, write position and read position become 0.", "myByte.clear()"},
    {"copy", "other, selfBegin, otherBegin, len", "bool", "", "copy other bytearray.", "myByte.copy(other,10,20,50)"},
    {"isAutoReadPos", "", "bool", "", "check auto read pos.", "var isAuto = myByte.isAutoReadPos()"},
    {"isAutoWritePos", "", "bool", "", "check auto write pos.", "var isAuto = myByte.isAutoWritePos()"},
    {"setAutoReadPos", "", "", "", "set auto read pos.", "myByte.setAutoReadPos(false)"},
    {"setAutoWritePos", "", "", "", "set auto write pos.", "myByte.setAutoWritePos(false)"},
    {"findBytes", "", "int", "", "find bytes.", "myByte.findBytes(\"aa\")\r\nmyByte.findBytes(byteArray)"},
    {"findBytesReverse", "", "int", "", "find bytes reverse.", "myByte.findBytesReverse(\"aa\")\r\nmyByte.findBytesReverse(byteArray)"},
};
// The values go by position: constructors before methods, and an empty third string because no
// native library has to be named. The final empty string and {} are written out here, while the
// rows for Array, Map and List leave them to their defaults. Neither table's length is written
// down, so a new method takes only a new row in kByteArrayMethods.
constexpr CatalogClass kByteArrayClass[] = {
    {"ByteArray", true, "", kByteArrayCtors, kByteArrayMethods, "", {}},
};
// clang-format on

}  // namespace

// The readBytes row of CLibPointer gives ByteArray as its return class, so the CLib catalog refers
// to the class added here. A change to the name "ByteArray" must also be made there, and in this
// file's own readBytes row.
void NormalClass::AddByteArrayClass() { AddCatalogClasses(kByteArrayClass); }
