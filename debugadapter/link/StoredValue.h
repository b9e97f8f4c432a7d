// The adapter's own copy of a value, kept from the "evaluate" that fetched
// it until the session drops its stop state. A Map, Array, List or object
// sent without its contents is stored unloaded and filled in place later.
//
// Every node begins with `kind` (a DebugValueKind) and `loaded`; the rest
// depends on the kind. Code that reads or frees a node picks its shape by
// kind: DV_MAP a StoredMap, DV_ARRAY and DV_LIST a StoredArray, DV_CLASS a
// StoredClass, DV_BYTEARRAY a StoredByteArray, anything else a StoredValue.
// Containers own their children; a ByteArray owns its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DebugValue.h"

class JsonObject;

struct StoredValue {
  int kind = DV_NONE;
  bool loaded = true;
  union {
    int64_t l;   // DV_INT64 (first, so that {} clears all 8 bytes)
    int32_t i;   // DV_INT, DV_BOOL (0 false)
    uint32_t u;  // DV_UINT
    float f;     // DV_FLOAT
  } value = {};
  std::string text;  // DV_STRING, DV_FUNCTION
};

struct StoredMap : StoredValue {
  uint32_t size = 0;  // as announced; the vectors hold what arrived
  std::vector<int64_t> ids;
  std::vector<StoredValue*> keys;
  std::vector<StoredValue*> values;
};

struct StoredArray : StoredValue {
  uint32_t size = 0;
  std::vector<StoredValue*> items;
};

struct StoredClass : StoredValue {
  std::string className;
  std::vector<std::string> memberNames;
  std::vector<StoredValue*> members;  // parallel to memberNames
};

struct StoredByteArray : StoredValue {
  int32_t maxLen = 0;
  int32_t readPos = 0;
  int32_t writePos = 0;
  bool isLittleEndian = false;
  unsigned char* data = nullptr;  // owned, null when empty
  int32_t dataLen = 0;
};

// A tree from a JSON value (null: a DV_NONE node). Numbers that are doubles
// become 32-bit floats, other numbers DV_INT64; object members come in
// ascending key order with id 0. Every node is loaded. Nesting deeper than
// kMaxValueDepth becomes DV_NONE.
StoredValue* JsonToStoredValue(JsonObject* json);
// A deep copy of a decoded value; "Json" objects and JSON text become the
// tree of their JSON content. Null gives a DV_NONE node.
StoredValue* CopyDebugValue(const DebugValue* value);
// Fills the unloaded `node` from the reply to the evaluation of its path
// and returns it. A reply of another shape, or a node already loaded,
// leaves the node as it is (Array and List share a shape: the node takes
// the reply's kind).
StoredValue* MergeDebugValue(const DebugValue* reply, StoredValue* node);
// Frees a node and everything it owns, however deep, and returns how many
// nodes that was (0 for null), so that a test can see every node go.
size_t FreeStoredValue(StoredValue* node);
