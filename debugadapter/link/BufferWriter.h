// Builds the payload of an outgoing message in the protocol's encodings:
// raw little-endian numbers, texts with their length and terminating NUL,
// byte blocks with their length.
#pragma once

#include <cstdint>

class BufferWriter {
 public:
  BufferWriter();  // an owned buffer of 100 bytes
  explicit BufferWriter(int size);
  // Writes into the caller's memory, which never grows: a write that does
  // not fit writes nothing.
  BufferWriter(void* buffer, unsigned size);
  ~BufferWriter();

  void WriteInt32(unsigned value);
  void WriteInt64(uint64_t value);
  void WriteFloat(float value);
  // Length (text bytes + 1), the text and its NUL; null writes "".
  void WriteString(const char* text);
  // Length, then the bytes.
  void WriteBytes(const void* data, int n);
  // Length ((characters + 1) * 4), the 4-byte characters and a zero one.
  void WriteWString(const wchar_t* text);
  // The bytes alone.
  void WriteRaw(const void* data, int n);

  const char* GetBuffer() const { return m_buffer; }
  int GetLength() const { return m_length; }
  char* GetCursor() const { return m_cursor; }
  void Reset();

 private:
  BufferWriter(const BufferWriter&) = delete;
  BufferWriter& operator=(const BufferWriter&) = delete;
  // Makes room for `n` more bytes; false when they cannot be had.
  bool Reserve(long long n);
  // The parts of one item, written together or not at all.
  void Put(const void* a, int an, const void* b, int bn, const void* c, int cn);

  int m_length;
  int m_capacity;
  char* m_buffer;
  char* m_cursor;
  bool m_owned;
};
