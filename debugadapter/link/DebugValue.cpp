#include "DebugValue.h"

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
  ReadDebugObject(name, inner, flag, contents, depth, v);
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
  FreeDebugObject(value);
  delete value;
}
