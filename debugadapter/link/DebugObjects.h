// The decoded objects of a value: Map, Array, List, ByteArray and any other
// class. Each is built from a reader over its object's byte block.
//
// No count from the wire sizes anything: a container reads its items while
// its block has bytes for them (each item takes at least 8 bytes, so the
// work is bounded by the block) and keeps the announced count for display.
#pragma once

#include <string>
#include <vector>

#include "BufferReader.h"
#include "DebugValue.h"
#include "IDebugObjects.h"

// Block: int32 count; with contents, per entry an int64 id, a key value and
// an element value.
class DebugMap final : public IDebugMap {
 public:
  DebugMap(BufferReader& reader, bool flag, int depth);
  ~DebugMap();

  int GetCount() override { return m_count; }
  bool HasContents() override { return m_count >= 1 && !m_values.empty(); }
  bool GetItem(int index, int64_t* id, DebugValue** key, DebugValue** value) override;

  int32_t m_count;
  std::vector<int64_t> m_ids;
  std::vector<DebugValue*> m_keys;
  std::vector<DebugValue*> m_values;
};

// Block: int32 count; with contents, the items. Arrays and lists alike.
class DebugItems {
 public:
  DebugItems(BufferReader& reader, bool flag, int depth);
  ~DebugItems();
  bool Get(int index, DebugValue** item);

  int32_t m_count;
  std::vector<DebugValue*> m_items;
};

class DebugArray final : public IDebugArray, public DebugItems {
 public:
  DebugArray(BufferReader& reader, bool flag, int depth) : DebugItems(reader, flag, depth) {}
  int GetCount() override { return m_count; }
  bool HasContents() override { return m_count >= 1 && !m_items.empty(); }
  bool GetItem(int index, DebugValue** item) override { return Get(index, item); }
};

class DebugList final : public IDebugList, public DebugItems {
 public:
  DebugList(BufferReader& reader, bool flag, int depth) : DebugItems(reader, flag, depth) {}
  int GetCount() override { return m_count; }
  bool HasContents() override { return m_count >= 1 && !m_items.empty(); }
  bool GetItem(int index, DebugValue** item) override { return Get(index, item); }
};

// Block: int32 maxLen, writePos, readPos, isLittleEndian; with contents a
// byte block of data, which stays in the message.
class DebugByteArray final : public IDebugByteArray {
 public:
  DebugByteArray(BufferReader& reader, bool flag);

  int GetMaxLen() override { return m_maxLen; }
  int GetReadPos() override { return m_readPos; }
  int GetWritePos() override { return m_writePos; }
  bool IsLittleEndian() override { return m_isLittleEndian; }
  int GetDataLen() override { return m_dataLen; }
  const unsigned char* GetData() override { return m_data; }

  int32_t m_maxLen;
  int32_t m_readPos;
  int32_t m_writePos;
  bool m_isLittleEndian;
  const unsigned char* m_data;  // null without contents
  int32_t m_dataLen;            // 0 without contents
};

// Block: int32 count; count pairs of a member name and its index; then the
// member values, always. Without `members` only the count is read: the
// object stays without its contents, as at the depth bound.
class DebugClass final : public IDebugClass {
 public:
  DebugClass(const char* name, BufferReader& reader, bool members, int depth);
  ~DebugClass();

  int GetCount() override { return m_count; }
  bool HasContents() override { return m_count >= 1 && !m_values.empty(); }
  const char* GetClassName() override { return m_className.c_str(); }
  const char* GetMemberName(int index) override;
  bool GetMember(int index, DebugValue** value) override;

  int32_t m_count;
  std::string m_className;
  // Placed by the index each pair carries; an index outside the pairs
  // received or the count is ignored.
  std::vector<std::string> m_memberNames;
  std::vector<DebugValue*> m_values;
};
