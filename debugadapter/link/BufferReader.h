// Reads an incoming payload with a bounds check on every read. It never
// copies: texts and byte blocks are pointers into the data, valid as long
// as the data is. A read that does not fit answers 0, 0.0, "" or null.
#pragma once

#include <cstdint>

class BufferReader {
 public:
  BufferReader(const void* data, int size);
  ~BufferReader();

  // From now on the reader frees the data (as an array) when destroyed.
  void TakeOwnership() { m_owned = true; }
  void Rewind() { m_cursor = m_data; }

  // The next 4 or 8 bytes; 0 (0.0) with the cursor unmoved when fewer remain.
  int32_t ReadInt32();
  int64_t ReadInt64();
  float ReadFloat();
  // The next text: "" when its length is below 1 or runs past the end (the
  // cursor stays), or when its last byte is not NUL (the cursor stays just
  // behind the length).
  const char* ReadString();
  // The next byte block. Null with `length` unwritten when not even the
  // length fits; null with `length` as declared when the block runs past
  // the end (the cursor stays) or is empty or negative (the cursor passes
  // the length).
  const void* ReadBytes(unsigned* length);
  int32_t PeekInt32() const;

  const char* GetCursor() const { return m_cursor; }
  const char* GetData() const { return m_data; }
  int GetSize() const { return m_size; }
  int GetSizeLess4() const { return m_size - 4; }
  // Bytes between the cursor and the end.
  int Remaining() const { return (int)(m_end - m_cursor); }
  // True when fewer than 4 bytes remain.
  bool AtEnd() const { return Remaining() < 4; }

 private:
  BufferReader(const BufferReader&) = delete;
  BufferReader& operator=(const BufferReader&) = delete;

  const char* m_data;
  const char* m_cursor;
  const char* m_end;
  int m_size;
  bool m_owned;
};

// A byte block as every caller takes it: a block that cannot be read whole
// (past the end, empty or negative) is an empty one, length 0 and null data.
const void* ReadBlock(BufferReader& reader, int* length);
