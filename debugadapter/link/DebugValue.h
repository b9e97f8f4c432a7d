// A value decoded from the interpreter's wire format. Texts, "Json" text and
// ByteArray data point into the received message; a decoded value lives
// only as long as the message does.
//
// On the wire a value is an int32 tag, an int32 contents flag and a body:
//   1 int32 | 2 float | 3 int32 bool | 4 text | 5 object: text class name and
//   a byte block | 6 text function name | 7 uint32 | 8 int64 | 100 JSON text;
//   any other tag has no body.
#pragma once

#include <cstdint>

#include "BufferReader.h"

enum DebugValueKind {
  DV_NONE = 0,
  DV_INT = 1,
  DV_FLOAT = 2,
  DV_BOOL = 3,
  DV_STRING = 4,
  DV_UINT = 5,
  DV_INT64 = 6,
  DV_MAP = 7,
  DV_ARRAY = 8,
  DV_LIST = 9,
  DV_JSON = 10,
  DV_CLASS = 11,
  DV_FUNCTION = 12,
  DV_BYTEARRAY = 13,
  DV_JSON_TEXT = 14,
};

class IDebugMap;
class IDebugArray;
class IDebugList;
class IDebugByteArray;
class IDebugClass;

// Objects nest through their byte blocks. A Map, Array, List or object at
// this depth decodes as if sent without its contents (its class name and
// count, the rest of its block skipped), so that its siblings stay in place
// and no walk over a tree exhausts the stack; it is fetched by its access
// path when it is expanded.
constexpr int kMaxValueDepth = 256;

struct DebugValue {
  int32_t kind = DV_NONE;  // a DebugValueKind
  union {
    int64_t l;         // DV_INT64 (first, so that {} clears all 8 bytes)
    int32_t i;         // DV_INT, DV_BOOL
    uint32_t u;        // DV_UINT
    float f;           // DV_FLOAT
    const char* text;  // DV_STRING, DV_FUNCTION, DV_JSON, DV_JSON_TEXT
    void* object;      // the containers and DV_BYTEARRAY
  } payload = {};

  // The object behind the value, null for a value of another kind.
  IDebugMap* AsMap() const;
  IDebugArray* AsArray() const;
  IDebugList* AsList() const;
  IDebugByteArray* AsByteArray() const;
  IDebugClass* AsClass() const;
};

// Decodes one value at the reader's cursor. Never fails: what is missing
// reads as 0, "" or DV_NONE, and nothing outside the data is read.
DebugValue* ReadDebugValue(BufferReader& reader);
// The same for a value nested `depth` objects deep.
DebugValue* ReadDebugValue(BufferReader& reader, int depth);
// Frees a decoded value with its objects and children (not the texts,
// which belong to the message). Null is ignored.
void FreeDebugValue(DebugValue* value);

// The objects' side of the two functions above, with the objects
// (DebugObjects.cpp), which read their own values: the value's kind and
// object for the class `name`, built from its block `inner` (`contents`
// false at the depth bound: the object stays unloaded), and the object of a
// value freed (not the value itself).
void ReadDebugObject(const char* name, BufferReader& inner, bool flag, bool contents, int depth,
                     DebugValue* v);
void FreeDebugObject(DebugValue* value);
