/*
 * Appends numbers, texts and byte blocks to one contiguous buffer, either allocated here or lent
 * by the caller. The public writes hand their pieces to Put, which has Reserve secure the space
 * before it copies anything. Writes return nothing, so a refused one shows only in an unchanged
 * GetLength.
 */
#include "BufferWriter.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

BufferWriter::BufferWriter() : BufferWriter(100) {}

BufferWriter::BufferWriter(int size)
    : m_length(0), m_capacity(size > 0 ? size : 1), m_buffer(nullptr), m_owned(true) {
  m_buffer = (char*)malloc(m_capacity);
  // With capacity 0 the next write calls realloc on a null pointer, which allocates afresh, so a
  // failed start can still recover.
  if (!m_buffer) m_capacity = 0;
  m_cursor = m_buffer;
}

BufferWriter::BufferWriter(void* buffer, unsigned size)
    : m_length(0),
      m_capacity(buffer ? (int)(size > 0x7fffffffu ? 0x7fffffffu : size) : 0),
      m_buffer((char*)buffer),
      m_cursor((char*)buffer),
      m_owned(false) {}

BufferWriter::~BufferWriter() {
  if (m_owned) free(m_buffer);
}

bool BufferWriter::Reserve(long long n) {
  if (n < 0) return false;
  if (m_length + n <= m_capacity) return true;
  if (!m_owned || m_length + n > 0x7fffffff) return false;
  // Doubling the larger of the old size and the addition always suffices.
  long long grown = (m_capacity > n ? m_capacity : n) * 2;
  // The cap still leaves enough room, since a larger total was refused above. With 90 of 100 bytes
  // used, adding 20 grows to 200 and adding 300 grows to 600.
  if (grown > 0x7fffffff) grown = 0x7fffffff;
  char* bigger = (char*)realloc(m_buffer, (size_t)grown);
  if (!bigger) return false;
  m_buffer = bigger;
  m_capacity = (int)grown;
  // realloc may have moved the block, so pointers taken earlier from GetBuffer or GetCursor are
  // stale.
  m_cursor = m_buffer + m_length;
  return true;
}

void BufferWriter::Put(const void* a, int an, const void* b, int bn, const void* c, int cn) {
  if (!Reserve((long long)an + bn + cn)) return;
  const void* parts[3] = {a, b, c};
  int sizes[3] = {an, bn, cn};
  for (int i = 0; i < 3; ++i) {
    if (sizes[i] <= 0) continue;
    memcpy(m_cursor, parts[i], sizes[i]);
    m_cursor += sizes[i];
    m_length += sizes[i];
  }
}

void BufferWriter::WriteInt32(unsigned value) {
  uint32_t v = value;
  Put(&v, 4, nullptr, 0, nullptr, 0);
}

void BufferWriter::WriteInt64(uint64_t value) { Put(&value, 8, nullptr, 0, nullptr, 0); }

void BufferWriter::WriteFloat(float value) { Put(&value, 4, nullptr, 0, nullptr, 0); }

void BufferWriter::WriteString(const char* text) {
  if (!text) text = "";
  size_t len = strlen(text) + 1;
  if (len > 0x7ffffff0u) return;
  uint32_t prefix = (uint32_t)len;
  Put(&prefix, 4, text, (int)len, nullptr, 0);
}

void BufferWriter::WriteBytes(const void* data, int n) {
  if (n < 0 || (n > 0 && !data)) return;
  uint32_t prefix = (uint32_t)n;
  Put(&prefix, 4, data, n, nullptr, 0);
}

void BufferWriter::WriteWString(const wchar_t* text) {
  if (!text) text = L"";
  size_t chars = wcslen(text);
  if (chars > 0x1ffffff0u) return;
  // The characters travel as 32-bit units whatever the size of wchar_t.
  uint32_t prefix = (uint32_t)((chars + 1) * 4);
  // Taking room for the whole text first keeps the Puts below from stopping halfway: "ab" has
  // prefix 12 and needs 16 bytes.
  if (!Reserve(4 + (long long)prefix)) return;
  Put(&prefix, 4, nullptr, 0, nullptr, 0);
  for (size_t i = 0; i <= chars; ++i) {
    uint32_t unit = (uint32_t)text[i];
    Put(&unit, 4, nullptr, 0, nullptr, 0);
  }
}

void BufferWriter::WriteRaw(const void* data, int n) {
  if (n < 0 || (n > 0 && !data)) return;
  Put(data, n, nullptr, 0, nullptr, 0);
}

void BufferWriter::Reset() {
  m_length = 0;
  m_cursor = m_buffer;
}
