#include "DebugValue.h"

#include <cstring>

#include "DebugObjects.h"

namespace {

enum WireTag {
  TAG_INT = 1,
  TAG_FLOAT = 2,
  TAG_BOOL = 3,
  TAG_STRING = 4,
  TAG_OBJECT = 5,
  TAG_FUNCTION = 6,
  TAG_UINT = 7,
  TAG_INT64 = 8,
  TAG_JSON_TEXT = 100,
};

// An object's class name and its contents block (an empty one when the
// block cannot be read whole), then the object built from the block. At the
// depth bound the values it holds are left unread: the object stays
// unloaded, as one sent without its contents. A Json object and a ByteArray
// hold no values, and come whole at any depth.
void ReadObject(BufferReader& reader, bool flag, int depth, DebugValue* v) {
  const char* name = reader.ReadString();
  int length = 0;
  const void* block = ReadBlock(reader, &length);
  const bool contents = depth < kMaxValueDepth;
  BufferReader inner(block, length);
  if (strcmp(name, "Map") == 0) {
    v->kind = DV_MAP;
    v->payload.object = new DebugMap(inner, flag && contents, depth + 1);
  } else if (strcmp(name, "Array") == 0) {
    v->kind = DV_ARRAY;
    v->payload.object = new DebugArray(inner, flag && contents, depth + 1);
  } else if (strcmp(name, "List") == 0) {
    v->kind = DV_LIST;
    v->payload.object = new DebugList(inner, flag && contents, depth + 1);
  } else if (strcmp(name, "Json") == 0) {
    v->kind = DV_JSON;
    v->payload.text = inner.ReadString();
  } else if (strcmp(name, "ByteArray") == 0) {
    v->kind = DV_BYTEARRAY;
    v->payload.object = new DebugByteArray(inner, flag);
  } else {
    v->kind = DV_CLASS;
    v->payload.object = new DebugClass(name, inner, contents, depth + 1);
  }
}

}  // namespace

DebugValue* ReadDebugValue(BufferReader& reader) { return ReadDebugValue(reader, 0); }

DebugValue* ReadDebugValue(BufferReader& reader, int depth) {
  DebugValue* v = new DebugValue();
  int32_t tag = reader.ReadInt32();
  bool flag = reader.ReadInt32() != 0;
  switch (tag) {
    case TAG_INT:
      v->kind = DV_INT;
      v->payload.i = reader.ReadInt32();
      break;
    case TAG_BOOL:
      v->kind = DV_BOOL;
      v->payload.i = reader.ReadInt32();
      break;
    case TAG_UINT:
      v->kind = DV_UINT;
      v->payload.u = (uint32_t)reader.ReadInt32();
      break;
    case TAG_FLOAT:
      v->kind = DV_FLOAT;
      v->payload.f = reader.ReadFloat();
      break;
    case TAG_INT64:
      v->kind = DV_INT64;
      v->payload.l = reader.ReadInt64();
      break;
    case TAG_STRING:
      v->kind = DV_STRING;
      v->payload.text = reader.ReadString();
      break;
    case TAG_FUNCTION:
      v->kind = DV_FUNCTION;
      v->payload.text = reader.ReadString();
      break;
    case TAG_JSON_TEXT:
      v->kind = DV_JSON_TEXT;
      v->payload.text = reader.ReadString();
      break;
    case TAG_OBJECT:
      ReadObject(reader, flag, depth, v);
      break;
    default:
      break;  // DV_NONE: nothing more belongs to it
  }
  return v;
}

void FreeDebugValue(DebugValue* value) {
  if (!value) return;
  switch (value->kind) {
    case DV_MAP:
      delete static_cast<DebugMap*>(value->payload.object);
      break;
    case DV_ARRAY:
      delete static_cast<DebugArray*>(value->payload.object);
      break;
    case DV_LIST:
      delete static_cast<DebugList*>(value->payload.object);
      break;
    case DV_CLASS:
      delete static_cast<DebugClass*>(value->payload.object);
      break;
    case DV_BYTEARRAY:
      delete static_cast<DebugByteArray*>(value->payload.object);
      break;
    default:
      break;  // texts belong to the message
  }
  delete value;
}

IDebugMap* DebugValue::AsMap() const {
  return kind == DV_MAP ? static_cast<DebugMap*>(payload.object) : nullptr;
}
IDebugArray* DebugValue::AsArray() const {
  return kind == DV_ARRAY ? static_cast<DebugArray*>(payload.object) : nullptr;
}
IDebugList* DebugValue::AsList() const {
  return kind == DV_LIST ? static_cast<DebugList*>(payload.object) : nullptr;
}
IDebugByteArray* DebugValue::AsByteArray() const {
  return kind == DV_BYTEARRAY ? static_cast<DebugByteArray*>(payload.object) : nullptr;
}
IDebugClass* DebugValue::AsClass() const {
  return kind == DV_CLASS ? static_cast<DebugClass*>(payload.object) : nullptr;
}
