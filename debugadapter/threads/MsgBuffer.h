// A growable byte buffer that carries one message between the adapter's
// threads: values are appended at the write end and read back, in the same
// order, from a read position of their own. Values keep the host's byte
// order and width; the buffer never leaves the process.
#pragma once

#include <cstdint>

class MsgBuffer {
 public:
  // Owned storage of 16 bytes.
  MsgBuffer();
  // Owned storage of `capacity` bytes (none when it is not positive).
  explicit MsgBuffer(int capacity);
  // The caller's memory as storage, not owned: a write that does not fit
  // in `size` bytes writes nothing, since the buffer cannot grow memory it
  // does not own.
  MsgBuffer(void* data, int size);
  ~MsgBuffer();

  // Writes append the item; an owned buffer grows as needed. A write that
  // cannot get room (memory the buffer does not own, no memory left, a
  // size beyond what the buffer can count) writes nothing.
  void WriteInt8(int value);   // the low 8 bits
  void WriteInt16(int value);  // the low 16 bits
  void WriteInt32(int32_t value);
  void WriteFloat(float value);
  void WriteInt64(int64_t value);
  void WritePointer(const void* value);
  // 32-bit n = byte length + 1, then the text and its terminating zero.
  void WriteString(const char* text);
  // 32-bit n = 4 × (characters + 1), then the 32-bit characters and a zero.
  void WriteWString(const wchar_t* text);
  // 32-bit n, then the n bytes.
  void WriteBytes(const void* data, unsigned length);
  // The bytes alone, without a length.
  void WriteRaw(const void* data, int length);

  // Reads return the item at the read position and move past it. An item
  // that does not lie wholly within the bytes written gives the zero value
  // (0, null, "") and leaves the position where it is. 8- and 16-bit values
  // come back sign-extended.
  int ReadInt8();
  int ReadInt16();
  int32_t ReadInt32();
  float ReadFloat();
  int64_t ReadInt64();
  void* ReadPointer();
  // Texts and blocks point into the storage; they stay valid until the
  // buffer grows or is destroyed. A text whose length field is below 1 or
  // runs past the end gives "" and moves nothing; one whose last byte is not
  // zero gives "" and leaves the position just behind its length field.
  const char* ReadString();
  // As ReadString for 32-bit characters. The characters are aligned for
  // reading only when the text starts at a multiple of 4.
  const wchar_t* ReadWString();
  // Null and a count of 0 for a block of length 0 (the position stays on
  // its length field) or one that runs past the end.
  const void* ReadBytes(unsigned& length);

  int m_length;
  int m_capacity;
  uint8_t* m_data;
  uint8_t* m_cursor;  // always m_data + m_length
  bool m_ownsData;
  int m_readPos;

 private:
  // Makes room for `room` more bytes; false when there is none to be had.
  bool Grow(int64_t room);
  void Append(const void* data, int64_t length);
  // Whether `length` more bytes lie within the written ones after the read
  // position.
  bool Readable(int64_t length) const;
  void Take(void* out, int length);
  // A text field of characters `unit` bytes wide: its characters, or null
  // (the position moved only as ReadString says).
  const uint8_t* ReadText(int unit);

  MsgBuffer(const MsgBuffer&) = delete;
  MsgBuffer& operator=(const MsgBuffer&) = delete;
};
