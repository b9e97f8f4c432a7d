/*
 * Checks the byte layout, growth and bounds handling of a message buffer that is written at its
 * end and read from its start. Writes advance m_length and m_cursor while reads advance m_readPos,
 * so one buffer can be filled and then read back without a rewind. Values carry no type tag, so
 * reads must follow the order of the writes. Table-driven cases cover growth and malformed input,
 * and hand-built bytes stand in for messages that the write methods would not produce. The
 * expected sizes rely on 8-byte pointers and 4-byte wchar_t.
 */
#include "MsgBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// Raw bytes of a 32-bit field, as a write of it stores them.
std::string Field(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

// A buffer holding exactly `bytes`, read from the start.
void Fill(MsgBuffer& b, const std::string& bytes) { b.WriteRaw(bytes.data(), (int)bytes.size()); }

}  // namespace

// Room here is what a single write needs, not the total length: the fifth 32-bit write gives 2 x
// max(16, 4) = 32. Twice the larger of the two is at least their sum, so one growth step is enough
// for the write that caused it.
TEST(MsgBuffer, GrowthDoublesTheLargerOfCapacityAndRoom) {
  struct Case {
    const char* name;
    std::function<void(MsgBuffer&)> write;
    int length;
    int capacity;
  };
  // The block's 4-byte length and its 100 bytes are reserved together. Reserving them one after
  // the other would give 2 x 100 = 200 instead of 208.
  const char block[100] = {0};
  const Case cases[] = {
      {"four 32-bit writes fill the default buffer",
       [](MsgBuffer& b) {
         for (int i = 0; i < 4; ++i) b.WriteInt32(i);
       },
       16, 16},
      {"a fifth grows it to 32",
       [](MsgBuffer& b) {
         for (int i = 0; i < 5; ++i) b.WriteInt32(i);
       },
       20, 32},
      {"a 100-byte block grows it to 2 x 104", [&](MsgBuffer& b) { b.WriteBytes(block, 100); }, 104,
       208},
      {"sixteen 8-bit writes fit, the seventeenth grows",
       [](MsgBuffer& b) {
         for (int i = 0; i < 17; ++i) b.WriteInt8(i);
       },
       17, 32},
      {"a text takes its length + 5", [](MsgBuffer& b) { b.WriteString("0123456789ab"); }, 17, 34},
      {"a wide text takes 4 x (characters + 2)", [](MsgBuffer& b) { b.WriteWString(L"ab"); }, 16,
       16},
      {"a pointer and a 64-bit value",
       [](MsgBuffer& b) {
         // The pointer and the 64-bit value fill the 16 bytes exactly, so it is the float that
         // triggers the growth.
         b.WritePointer(&b);
         b.WriteInt64(1);
         b.WriteFloat(1.0f);
       },
       20, 32},
  };
  for (const Case& c : cases) {
    MsgBuffer b;
    c.write(b);
    EXPECT_EQ(b.m_length, c.length) << c.name;
    EXPECT_EQ(b.m_capacity, c.capacity) << c.name;
    // The cursor has to match the data pointer even after growth, when the storage may have moved.
    EXPECT_EQ(b.m_cursor, b.m_data + b.m_length) << c.name;
  }
}

TEST(MsgBuffer, ValuesReadBackInOrder) {
  MsgBuffer b;
  int x = 0;
  b.WriteInt32(0);
  b.WriteWString(L"w\u00e9");  // its characters start at 8, aligned
  // Lands at offset 20, after a 4-byte length and three 4-byte characters including the
  // terminator, so an 8-byte value has to survive an unaligned position.
  b.WritePointer(&x);
  b.WriteInt8(0xFF);
  b.WriteInt16(0xFFFE);
  b.WriteInt8(0x17F);  // only the low 8 bits
  b.WriteFloat(2.5f);
  b.WriteInt64(-5000000000LL);
  b.WriteString("hé");
  b.WriteString("");
  b.WriteBytes("abc", 3);
  EXPECT_EQ(b.ReadInt32(), 0);
  EXPECT_EQ(wcscmp(b.ReadWString(), L"w\u00e9"), 0);
  EXPECT_EQ(b.ReadPointer(), &x);
  EXPECT_EQ(b.ReadInt8(), -1);  // sign-extended
  EXPECT_EQ(b.ReadInt16(), -2);
  EXPECT_EQ(b.ReadInt8(), 0x7F);
  EXPECT_EQ(b.ReadFloat(), 2.5f);
  EXPECT_EQ(b.ReadInt64(), -5000000000LL);
  EXPECT_STREQ(b.ReadString(), "hé");
  int before = b.m_readPos;
  EXPECT_STREQ(b.ReadString(), "");
  EXPECT_EQ(b.m_readPos, before + 5);  // the empty text is a length of 1 and a zero byte
  unsigned n = 0;
  const void* bytes = b.ReadBytes(n);
  // Stops the test on a mismatch, because the memcmp below needs three readable bytes.
  ASSERT_EQ(n, 3u);
  EXPECT_EQ(memcmp(bytes, "abc", 3), 0);
  EXPECT_EQ(b.m_readPos, b.m_length);
}

// A position of 0 means the read was refused with its length field unconsumed. A position of 4
// means the length was plausible and was consumed, but the content lacked a usable terminator.
// Wide lengths count bytes, not characters, so 8 covers two characters.
TEST(MsgBuffer, ReadsPastTheEndGiveZeroAndStay) {
  struct Case {
    const char* name;
    std::string bytes;  // what the buffer holds
    std::function<bool(MsgBuffer&)> readsZero;
    int posAfter;
  };
  const Case cases[] = {
      {"32-bit from 3 bytes", "abc", [](MsgBuffer& b) { return b.ReadInt32() == 0; }, 0},
      {"8-bit from nothing", "", [](MsgBuffer& b) { return b.ReadInt8() == 0; }, 0},
      {"16-bit from 1 byte", "a", [](MsgBuffer& b) { return b.ReadInt16() == 0; }, 0},
      {"float from 2 bytes", "ab", [](MsgBuffer& b) { return b.ReadFloat() == 0.0f; }, 0},
      {"64-bit from 7 bytes", "abcdefg", [](MsgBuffer& b) { return b.ReadInt64() == 0; }, 0},
      {"pointer from 4 bytes", "abcd", [](MsgBuffer& b) { return b.ReadPointer() == nullptr; }, 0},
      {"text length 0", Field(0) + "x", [](MsgBuffer& b) { return *b.ReadString() == '\0'; }, 0},
      {"text length negative", Field(-3) + "xyz",
       [](MsgBuffer& b) { return *b.ReadString() == '\0'; }, 0},
      {"text length most negative", Field(INT_MIN) + "x",
       [](MsgBuffer& b) { return *b.ReadString() == '\0'; }, 0},
      {"text running past the end", Field(9) + "ab\0",
       [](MsgBuffer& b) { return *b.ReadString() == '\0'; }, 0},
      {"text of a huge length", Field(INT_MAX) + "ab",
       [](MsgBuffer& b) { return *b.ReadString() == '\0'; }, 0},
      {"unterminated text stops behind its length", Field(3) + "abc" + Field(7),
       [](MsgBuffer& b) { return *b.ReadString() == '\0'; }, 4},
      {"text from a short length field", "ab", [](MsgBuffer& b) { return *b.ReadString() == '\0'; },
       0},
      {"wide text unterminated", Field(8) + std::string("a\0\0\0b\0\0\0", 8),
       [](MsgBuffer& b) { return *b.ReadWString() == L'\0'; }, 4},
      {"wide text shorter than one character", Field(2) + std::string("\0\0", 2),
       [](MsgBuffer& b) { return *b.ReadWString() == L'\0'; }, 4},
      {"wide text of a negative length", Field(-4) + std::string("\0\0\0\0", 4),
       [](MsgBuffer& b) { return *b.ReadWString() == L'\0'; }, 0},
      {"block of length 0 stays on its length", Field(0) + "abc",
       [](MsgBuffer& b) {
         // Starts nonzero to prove that a refused read resets the count as well as returning null.
         unsigned n = 7;
         return b.ReadBytes(n) == nullptr && n == 0;
       },
       0},
      {"block running past the end", Field(4) + "abc",
       [](MsgBuffer& b) {
         unsigned n = 7;
         return b.ReadBytes(n) == nullptr && n == 0;
       },
       0},
      {"block of length 0xFFFFFFFF", Field(-1) + "abc",
       [](MsgBuffer& b) {
         unsigned n = 7;
         return b.ReadBytes(n) == nullptr && n == 0;
       },
       0},
  };
  for (const Case& c : cases) {
    MsgBuffer b;
    Fill(b, c.bytes);
    EXPECT_TRUE(c.readsZero(b)) << c.name;
    EXPECT_EQ(b.m_readPos, c.posAfter) << c.name;
  }
}

TEST(MsgBuffer, KindAndPointerThenNothing) {
  MsgBuffer b;
  b.WriteInt32(0);
  b.WritePointer(&b);
  EXPECT_EQ(b.ReadInt32(), 0);
  EXPECT_EQ(b.ReadPointer(), &b);
  // The limit is the 12 bytes written, not the capacity of 16. The zero returned here looks the
  // same as the stored zero read first.
  EXPECT_EQ(b.ReadInt32(), 0);
  EXPECT_EQ(b.m_readPos, 12);
}

TEST(MsgBuffer, CallerMemoryIsNeverGrown) {
  unsigned char memory[8];
  memset(memory, 0xAA, sizeof memory);
  // Declares 6 of the 8 bytes, leaving the last two as guards that keep 0xAA unless a write
  // overruns.
  MsgBuffer b(memory, 6);
  b.WriteInt32(0x01020304);
  b.WriteInt32(5);  // does not fit: nothing is written
  b.WriteString("x");
  b.WriteBytes("ab", 2);
  // The refused writes left the length at 4, so this one lands at offset 4 and ends at 6.
  b.WriteInt16(0x0607);  // fits exactly
  b.WriteInt8(1);        // does not
  EXPECT_EQ(b.m_data, memory);
  EXPECT_EQ(b.m_capacity, 6);
  EXPECT_EQ(b.m_length, 6);
  EXPECT_EQ(memory[6], 0xAA);
  EXPECT_EQ(memory[7], 0xAA);
  EXPECT_EQ(b.ReadInt32(), 0x01020304);
  EXPECT_EQ(b.ReadInt16(), 0x0607);
}

TEST(MsgBuffer, SizedConstructorAndEmptyStorage) {
  MsgBuffer sized(3);
  EXPECT_EQ(sized.m_capacity, 3);
  sized.WriteInt32(9);
  EXPECT_EQ(sized.m_capacity, 8);  // 2 x the room of 4
  EXPECT_EQ(sized.ReadInt32(), 9);

  MsgBuffer none(0);
  EXPECT_EQ(none.m_capacity, 0);
  none.WriteInt8(-1);
  // Doubling a capacity of 0 would stay at 0; the room of 1 is what gives 2.
  EXPECT_EQ(none.m_capacity, 2);
  EXPECT_EQ(none.ReadInt8(), -1);

  MsgBuffer nowhere(nullptr, 16);  // no memory: nothing fits
  nowhere.WriteInt8(1);
  EXPECT_EQ(nowhere.m_length, 0);
}

TEST(MsgBuffer, WritesThatCannotBeCountedWriteNothing) {
  MsgBuffer b;
  b.WriteRaw("abcd", -1);
  b.WriteRaw(nullptr, 4);
  b.WriteBytes(nullptr, 4);
  EXPECT_EQ(b.m_length, 0);
  // A block whose size is beyond what the buffer can count.
  static const char big[1] = {0};
  // The pointer is valid, so the size alone must cause the refusal. It has to come before any
  // copying, since only one byte exists behind the pointer, and before the length field is stored.
  b.WriteBytes(big, 0xFFFFFFF0u);
  EXPECT_EQ(b.m_length, 0);
  EXPECT_EQ(b.m_capacity, 16);
  b.WriteBytes(big, 0);  // an empty block is its length alone
  EXPECT_EQ(b.m_length, 4);
}
