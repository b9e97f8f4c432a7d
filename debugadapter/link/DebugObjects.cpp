/*
 * Builds the object behind a decoded value from its byte block, hands it out through typed
 * accessors and frees it again. ReadDebugObject picks the type by class name; the container
 * constructors then call ReadDebugValue for their children, which comes back here for nested
 * objects one level deeper. Freeing runs the same way: FreeDebugObject deletes the object, whose
 * destructor frees its children through FreeDebugValue. Containers own their child values, while
 * Json text and byte data stay in the message.
 */
#include "DebugObjects.h"

#include <cstring>

namespace {

// Bytes an item needs at the least to start: a value's tag and flag, a map
// entry's id. Reading stops before an item that has not even these.
constexpr int kMinItemBytes = 8;

void FreeAll(std::vector<DebugValue*>& values) {
  for (DebugValue* v : values) FreeDebugValue(v);
  values.clear();
}

}  // namespace

DebugMap::DebugMap(BufferReader& reader, bool flag, int depth) : m_count(reader.ReadInt32()) {
  if (m_count < 1 || !flag) return;
  // The announced count may exceed what the block holds, so the bytes left end the loop too. An
  // entry cut off after its id still gets a key and a value, since ReadDebugValue always returns
  // an object; the three vectors therefore stay equally long.
  for (int32_t i = 0; i < m_count && reader.Remaining() >= kMinItemBytes; ++i) {
    m_ids.push_back(reader.ReadInt64());
    m_keys.push_back(ReadDebugValue(reader, depth));
    m_values.push_back(ReadDebugValue(reader, depth));
  }
}

DebugMap::~DebugMap() {
  FreeAll(m_keys);
  FreeAll(m_values);
}

bool DebugMap::GetItem(int index, int64_t* id, DebugValue** key, DebugValue** value) {
  // Tested against the entries received, not m_count: with 10 announced and 3 read, index 3
  // answers false. The pointers handed out remain owned by the map.
  if (index < 0 || index >= (int)m_values.size()) return false;
  if (id) *id = m_ids[index];
  if (key) *key = m_keys[index];
  if (value) *value = m_values[index];
  return true;
}

DebugItems::DebugItems(BufferReader& reader, bool flag, int depth) : m_count(reader.ReadInt32()) {
  if (m_count < 1 || !flag) return;
  for (int32_t i = 0; i < m_count && reader.Remaining() >= kMinItemBytes; ++i)
    m_items.push_back(ReadDebugValue(reader, depth));
}

DebugItems::~DebugItems() { FreeAll(m_items); }

bool DebugItems::Get(int index, DebugValue** item) {
  if (index < 0 || index >= (int)m_items.size()) return false;
  if (item) *item = m_items[index];
  return true;
}

DebugByteArray::DebugByteArray(BufferReader& reader, bool flag) {
  // The wire order is maxLen, writePos, readPos.
  m_maxLen = reader.ReadInt32();
  m_writePos = reader.ReadInt32();
  m_readPos = reader.ReadInt32();
  m_isLittleEndian = reader.ReadInt32() != 0;
  m_data = nullptr;
  m_dataLen = 0;
  // Without the flag the data stays null with length 0, but the four header fields above are
  // filled in either way.
  if (flag) m_data = (const unsigned char*)ReadBlock(reader, &m_dataLen);
}

DebugClass::DebugClass(const char* name, BufferReader& reader, bool members, int depth)
    : m_count(reader.ReadInt32()), m_className(name ? name : "") {
  if (m_count < 1 || !members) return;
  struct Pair {
    const char* name;
    int32_t index;
  };
  // Pairs are gathered before any name is placed, because an index may point past the pairs read
  // so far. The pairs ("x", 1), ("y", 0) give the names y, x. If two pairs carry the same index,
  // the later one wins.
  std::vector<Pair> pairs;
  // Each pair takes at least 4 bytes when 4 remain, so this ends.
  for (int32_t i = 0; i < m_count && reader.Remaining() >= 4; ++i) {
    const char* member = reader.ReadString();
    pairs.push_back({member, reader.ReadInt32()});
  }
  m_memberNames.resize(pairs.size());
  for (const Pair& p : pairs)
    if (p.index >= 0 && p.index < (int32_t)pairs.size()) m_memberNames[p.index] = p.name;
  // Values come in index order, without names: value i belongs to the name placed at i, so
  // GetMember and GetMemberName take the same index.
  for (int32_t i = 0; i < m_count && reader.Remaining() >= kMinItemBytes; ++i)
    m_values.push_back(ReadDebugValue(reader, depth));
}

DebugClass::~DebugClass() { FreeAll(m_values); }

const char* DebugClass::GetMemberName(int index) {
  if (index < 0 || index >= m_count || index >= (int)m_memberNames.size()) return "";
  return m_memberNames[index].c_str();
}

bool DebugClass::GetMember(int index, DebugValue** value) {
  if (index < 0 || index >= (int)m_values.size()) return false;
  if (value) *value = m_values[index];
  return true;
}

// `flag` is what the sender said about contents and `contents` is the depth bound. Map, Array and
// List need both, a ByteArray heeds only the flag, and a class only the bound. Children are read
// at depth + 1, so a Map at depth 255 still loads its entries, but a Map among them, at 256, keeps
// only its count.
void ReadDebugObject(const char* name, BufferReader& inner, bool flag, bool contents, int depth,
                     DebugValue* v) {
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

// The payload is a void pointer and the interfaces have no virtual destructor, so each kind must
// be cast back to the exact class that ReadDebugObject created for it. A new object kind needs a
// case here as well.
void FreeDebugObject(DebugValue* value) {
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
}

// The cast goes to the concrete class first and only then converts to the interface; casting the
// void pointer straight to the interface would skip any pointer adjustment the base class needs.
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
