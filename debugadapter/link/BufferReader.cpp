/*
 * Moves a cursor through a payload. Numbers are copied out with memcpy, as the cursor need not be
 * aligned, and keep the machine's byte order. Texts and blocks follow a 4-byte length, which is
 * peeked at so that one running past the end is not consumed.
 */
#include "BufferReader.h"

#include <cstring>

// Null data or a negative size makes an empty reader.
BufferReader::BufferReader(const void* data, int size)
    : m_data((const char*)data),
      m_cursor(m_data),
      m_size(data && size > 0 ? size : 0),
      m_owned(false) {
  m_end = m_data + m_size;
}

BufferReader::~BufferReader() {
  if (m_owned) delete[] m_data;
}

int32_t BufferReader::ReadInt32() {
  int32_t v = PeekInt32();
  if (Remaining() >= 4) m_cursor += 4;
  return v;
}

int64_t BufferReader::ReadInt64() {
  int64_t v = 0;
  if (Remaining() < 8) return 0;
  memcpy(&v, m_cursor, 8);
  m_cursor += 8;
  return v;
}

float BufferReader::ReadFloat() {
  float v = 0.0f;
  if (Remaining() < 4) return 0.0f;
  memcpy(&v, m_cursor, 4);
  m_cursor += 4;
  return v;
}

int32_t BufferReader::PeekInt32() const {
  int32_t v = 0;
  if (Remaining() >= 4) memcpy(&v, m_cursor, 4);
  return v;
}

const char* BufferReader::ReadString() {
  static const char kEmpty[] = "";
  if (Remaining() < 4) return kEmpty;
  int32_t len = PeekInt32();
  // Subtracting 4 from what remains avoids the overflow that adding 4 to a huge `len` could cause.
  // With 10 bytes left, the longest text has 6, its NUL included.
  if (len < 1 || len > Remaining() - 4) return kEmpty;
  m_cursor += 4;
  if (m_cursor[len - 1] != '\0') return kEmpty;
  const char* text = m_cursor;
  m_cursor += len;
  return text;
}

const void* BufferReader::ReadBytes(unsigned* length) {
  if (Remaining() < 4) return nullptr;
  int32_t len = PeekInt32();
  if (length) *length = (unsigned)len;
  if (len > Remaining() - 4) return nullptr;
  m_cursor += 4;
  if (len < 1) return nullptr;
  const void* block = m_cursor;
  m_cursor += len;
  return block;
}

const void* ReadBlock(BufferReader& reader, int* length) {
  unsigned declared = 0;
  const void* block = reader.ReadBytes(&declared);
  *length = block ? (int)declared : 0;
  return block;
}
