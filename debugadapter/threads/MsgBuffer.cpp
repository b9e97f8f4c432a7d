/*
 * Stores one message as a run of unpadded fields in a malloc'd block or in memory the caller
 * lends. Each write first asks Grow for room for the whole field and only then appends, so a field
 * is stored completely or not at all. Reads follow their own offset, which the written length
 * bounds, so fields must be read back in the order and with the types they were written. Texts and
 * blocks are returned as pointers into the storage, not as copies.
 */
#include "MsgBuffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

static_assert(sizeof(wchar_t) == 4, "wide texts are stored as 32-bit characters");
static_assert(sizeof(void*) <= 8, "a pointer is stored in 8 bytes");

namespace {

const int kDefaultCapacity = 16;

}  // namespace

MsgBuffer::MsgBuffer() : MsgBuffer(kDefaultCapacity) {}

MsgBuffer::MsgBuffer(int capacity)
    : m_length(0),
      m_capacity(0),
      m_data(nullptr),
      m_cursor(nullptr),
      m_ownsData(true),
      m_readPos(0) {
  if (capacity > 0) {
    m_data = static_cast<uint8_t*>(malloc((size_t)capacity));
    // After a failed malloc the capacity stays 0, and the first write tries again, since realloc
    // of a null pointer allocates.
    if (m_data) m_capacity = capacity;
  }
  m_cursor = m_data;
}

// The length starts at 0, so bytes already in the caller's memory do not count as written and
// cannot be read unless m_length is set.
MsgBuffer::MsgBuffer(void* data, int size)
    : m_length(0),
      m_capacity(data && size > 0 ? size : 0),
      m_data(static_cast<uint8_t*>(data)),
      m_cursor(static_cast<uint8_t*>(data)),
      m_ownsData(false),
      m_readPos(0) {}

MsgBuffer::~MsgBuffer() {
  if (m_ownsData) free(m_data);
}

bool MsgBuffer::Grow(int64_t room) {
  if (room < 0) return false;
  int64_t needed = (int64_t)m_length + room;
  if (needed <= m_capacity) return true;
  if (!m_ownsData || needed > INT_MAX) return false;
  // Doubling the larger of capacity and room covers the need, because the length never exceeds the
  // capacity: with capacity 16, length 10 and room 8, 18 bytes are needed and 32 are allocated.
  int64_t capacity = 2 * (m_capacity > room ? (int64_t)m_capacity : room);
  if (capacity > INT_MAX) capacity = INT_MAX;
  void* bigger = realloc(m_data, (size_t)capacity);
  // A failed realloc leaves the old block valid, so the message so far is kept.
  if (!bigger) return false;
  m_data = static_cast<uint8_t*>(bigger);
  m_capacity = (int)capacity;
  // realloc may have moved the block; the read position is an offset and needs no such repair.
  m_cursor = m_data + m_length;
  return true;
}

// Room has been made: copies `length` bytes to the write end.
void MsgBuffer::Append(const void* data, int64_t length) {
  // Also keeps the null pointer of an empty block away from memcpy.
  if (length <= 0) return;
  memcpy(m_cursor, data, (size_t)length);
  m_length += (int)length;
  m_cursor = m_data + m_length;
}

void MsgBuffer::WriteInt8(int value) {
  int8_t v = (int8_t)value;
  if (Grow(1)) Append(&v, 1);
}

void MsgBuffer::WriteInt16(int value) {
  int16_t v = (int16_t)value;
  if (Grow(2)) Append(&v, 2);
}

void MsgBuffer::WriteInt32(int32_t value) {
  if (Grow(4)) Append(&value, 4);
}

void MsgBuffer::WriteFloat(float value) {
  if (Grow(4)) Append(&value, 4);
}

void MsgBuffer::WriteInt64(int64_t value) {
  if (Grow(8)) Append(&value, 8);
}

void MsgBuffer::WritePointer(const void* value) {
  uint64_t v = (uint64_t)(uintptr_t)value;
  if (Grow(8)) Append(&v, 8);
}

void MsgBuffer::WriteString(const char* text) {
  if (!text) text = "";
  int64_t n = (int64_t)strlen(text) + 1;
  if (n > UINT32_MAX || !Grow(n + 4)) return;
  uint32_t field = (uint32_t)n;
  Append(&field, 4);
  Append(text, n);
}

void MsgBuffer::WriteWString(const wchar_t* text) {
  if (!text) text = L"";
  // For L"ab" this is 4 * 3 = 12, and the whole field takes 16 bytes.
  int64_t n = 4 * ((int64_t)wcslen(text) + 1);
  if (n > UINT32_MAX || !Grow(n + 4)) return;
  uint32_t field = (uint32_t)n;
  Append(&field, 4);
  Append(text, n);
}

void MsgBuffer::WriteBytes(const void* data, unsigned length) {
  if (!data && length > 0) return;
  if (!Grow((int64_t)length + 4)) return;
  Append(&length, 4);
  Append(data, length);
}

void MsgBuffer::WriteRaw(const void* data, int length) {
  if (length <= 0 || !data) return;
  if (Grow(length)) Append(data, length);
}

bool MsgBuffer::Readable(int64_t length) const {
  // Compared in 64 bits, so a huge length field cannot wrap round and pass.
  return length >= 0 && length <= (int64_t)m_length - m_readPos;
}

// The caller has checked that the bytes are there.
void MsgBuffer::Take(void* out, int length) {
  memcpy(out, m_data + m_readPos, (size_t)length);
  m_readPos += length;
}

int MsgBuffer::ReadInt8() {
  int8_t v = 0;
  if (Readable(1)) Take(&v, 1);
  return v;
}

int MsgBuffer::ReadInt16() {
  int16_t v = 0;
  if (Readable(2)) Take(&v, 2);
  return v;
}

int32_t MsgBuffer::ReadInt32() {
  int32_t v = 0;
  if (Readable(4)) Take(&v, 4);
  return v;
}

float MsgBuffer::ReadFloat() {
  float v = 0.0f;
  if (Readable(4)) Take(&v, 4);
  return v;
}

int64_t MsgBuffer::ReadInt64() {
  int64_t v = 0;
  if (Readable(8)) Take(&v, 8);
  return v;
}

void* MsgBuffer::ReadPointer() {
  uint64_t v = 0;
  if (Readable(8)) Take(&v, 8);
  return (void*)(uintptr_t)v;
}

const uint8_t* MsgBuffer::ReadText(int unit) {
  if (!Readable(4)) return nullptr;
  int32_t n;
  memcpy(&n, m_data + m_readPos, 4);
  if (n < 1 || !Readable(4 + (int64_t)n)) return nullptr;
  m_readPos += 4;
  const uint8_t* text = m_data + m_readPos;
  // The field must end in one zero character; one too short to hold it
  // holds no text.
  static const uint8_t zero[4] = {0, 0, 0, 0};
  // The length test comes first, since a shorter field would put the comparison before the text's
  // start.
  if (n < unit || memcmp(text + n - unit, zero, (size_t)unit) != 0) return nullptr;
  m_readPos += n;
  return text;
}

const char* MsgBuffer::ReadString() {
  const uint8_t* text = ReadText(1);
  return text ? reinterpret_cast<const char*>(text) : "";
}

const wchar_t* MsgBuffer::ReadWString() {
  const uint8_t* text = ReadText(4);
  return text ? reinterpret_cast<const wchar_t*>(text) : L"";
}

const void* MsgBuffer::ReadBytes(unsigned& length) {
  length = 0;
  if (!Readable(4)) return nullptr;
  uint32_t n;
  memcpy(&n, m_data + m_readPos, 4);
  if (n == 0 || !Readable(4 + (int64_t)n)) return nullptr;
  m_readPos += 4;
  const void* bytes = m_data + m_readPos;
  // The cast cannot overflow: n has been checked against m_length, which is an int.
  m_readPos += (int)n;
  length = n;
  return bytes;
}
