/*
 * Checks the buffers that encode and decode the wire's bytes: the exact encodings written, growth,
 * the limits of fixed memory, and what a read does when its data is short or malformed. Expected
 * bytes and input are spelled out through helpers such as Hex, I32, Text and Block, so the writer
 * and the reader are each held to the format and not merely to each other. Most checks also follow
 * the cursor or the length, because a wrong step there would shift whatever comes next. Each test
 * builds its own buffers, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "BufferReader.h"
#include "BufferWriter.h"
#include "WireBytes.h"

namespace {

// Copies by length, since the encodings contain zero bytes that would cut a C string short.
std::string Written(const BufferWriter& w) { return std::string(w.GetBuffer(), w.GetLength()); }

TEST(BufferWriter, WritesTheProtocolEncodings) {
  BufferWriter w;
  w.WriteString("a");
  w.WriteInt32(2);
  w.WriteInt32(1);
  // The evaluate request for "a" at stack level 2.
  EXPECT_EQ(Written(w), Hex("02 00 00 00 61 00 02 00 00 00 01 00 00 00"));

  // A text's length counts its closing zero, so "" is 1 and one zero byte; a block's length counts
  // only its bytes. The wide text's length is in bytes: "A" and its zero take 8 where wchar_t has
  // 4 bytes. WriteRaw adds no length.
  BufferWriter all;
  all.WriteString("");
  all.WriteInt64(0x0102030405060708ULL);
  all.WriteFloat(1.0f);
  all.WriteBytes("xy", 2);
  all.WriteBytes(nullptr, 0);
  all.WriteWString(L"A");
  all.WriteRaw("!", 1);
  EXPECT_EQ(Written(all), Hex("01 00 00 00 00"
                              "08 07 06 05 04 03 02 01"
                              "00 00 80 3f"
                              "02 00 00 00 78 79"
                              "00 00 00 00"
                              "08 00 00 00 41 00 00 00 00 00 00 00"
                              "21"));
  all.Reset();
  EXPECT_EQ(all.GetLength(), 0);
  EXPECT_EQ(all.GetCursor(), all.GetBuffer());
}

TEST(BufferWriter, GrowsByDoublingTheLargerOfSizeAndAddition) {
  BufferWriter w(4);
  std::string big(300, 'q');
  w.WriteRaw(big.data(), (int)big.size());  // max(4, 300) * 2
  w.WriteRaw("x", 1);
  EXPECT_EQ(Written(w), big + "x");
  // 301 bytes are in use, and 400 more exceed the 600 reserved, so the buffer grows a second time
  // and must carry the earlier bytes over.
  std::string more(400, 'r');
  w.WriteRaw(more.data(), (int)more.size());
  EXPECT_EQ(Written(w), big + "x" + more);
  // Growth may move the memory, so the cursor has to follow into the new buffer.
  EXPECT_EQ(w.GetCursor(), w.GetBuffer() + w.GetLength());
}

TEST(BufferWriter, OverCallerMemoryWritesNothingThatDoesNotFit) {
  char mem[10];
  memset(mem, '.', sizeof mem);
  // The writer is told of 8 of the 10 bytes; the last two show whether it wrote past its limit.
  BufferWriter w(mem, 8);
  w.WriteInt32(7);
  w.WriteString("abc");  // 4 + 4 bytes: does not fit, nothing written
  w.WriteRaw("xyz", 3);
  w.WriteInt32(9);  // does not fit either
  // 4 bytes for the 7 and 3 for "xyz". The refused text left not even its length behind, and the
  // final integer needs 4 bytes where 1 is left.
  EXPECT_EQ(w.GetLength(), 7);
  EXPECT_EQ(std::string(mem, 10), I32(7) + "xyz" + "...");
  EXPECT_EQ(w.GetBuffer(), mem);
}

TEST(BufferReader, ReadsWithinItsData) {
  std::string data = I32(-3) + I64(1LL << 40) + F32(0.5f) + Text("hi") + Block("xyz") + "\x01";
  BufferReader r(data.data(), (int)data.size());
  // Peeking leaves the cursor in place, so the read after it gives the same number.
  EXPECT_EQ(r.PeekInt32(), -3);
  EXPECT_EQ(r.ReadInt32(), -3);
  EXPECT_EQ(r.ReadInt64(), 1LL << 40);
  EXPECT_EQ(r.ReadFloat(), 0.5f);
  EXPECT_STREQ(r.ReadString(), "hi");
  unsigned len = 0;
  const char* block = (const char*)r.ReadBytes(&len);
  EXPECT_EQ(std::string(block, len), "xyz");
  // True although the cursor is at byte 30 of 31: fewer than 4 bytes remain.
  EXPECT_TRUE(r.AtEnd());
  // One byte left: every read gives its zero and the cursor stays.
  const char* at = r.GetCursor();
  EXPECT_EQ(r.ReadInt32(), 0);
  EXPECT_EQ(r.ReadInt64(), 0);
  EXPECT_EQ(r.ReadFloat(), 0.0f);
  EXPECT_STREQ(r.ReadString(), "");
  // The length itself cannot be read here, so `len` keeps its 99; a length that is read but too
  // large is reported, as the next test shows.
  len = 99;
  EXPECT_EQ(r.ReadBytes(&len), nullptr);
  EXPECT_EQ(len, 99u);
  EXPECT_EQ(r.GetCursor(), at);
  r.Rewind();
  EXPECT_EQ(r.GetCursor(), r.GetData());
  EXPECT_EQ(r.GetSizeLess4(), (int)data.size() - 4);
}

// A length that is refused outright leaves the cursor before it, while an unterminated text and an
// empty or negative block use up the 4 length bytes. ReadBlock turns the declared length of a null
// block, such as 9 or -7, into 0.
TEST(BufferReader, TextAndBlockEdges) {
  struct Case {
    const char* name;
    std::string data;
    bool block;          // ReadBytes, else ReadString
    const char* result;  // null for a null block
    int declared;        // the length ReadBytes reports
    int moved;           // how far the cursor went
    int blockLen;        // what ReadBlock makes of it
  } cases[] = {
      {"empty text", Hex("01 00 00 00 00"), false, "", 0, 5, 0},
      {"text length 0", I32(0) + "ab", false, "", 0, 0, 0},
      {"negative text length", I32(-1) + "ab", false, "", 0, 0, 0},
      {"text past the end", I32(9) + "ab", false, "", 0, 0, 0},
      {"unterminated text", I32(2) + "ab", false, "", 0, 4, 0},
      {"block", Block("ab"), true, "ab", 2, 6, 2},
      {"block past the end", I32(9) + "ab", true, nullptr, 9, 0, 0},
      {"empty block", I32(0) + "ab", true, nullptr, 0, 4, 0},
      {"negative block", I32(-7) + "ab", true, nullptr, -7, 4, 0},
  };
  for (const Case& c : cases) {
    BufferReader r(c.data.data(), (int)c.data.size());
    if (c.block) {
      unsigned len = 12345;
      const char* got = (const char*)r.ReadBytes(&len);
      EXPECT_EQ((int)len, c.declared) << c.name;
      if (c.result)
        EXPECT_EQ(std::string(got, len), c.result) << c.name;
      else
        EXPECT_EQ(got, nullptr) << c.name;
      // A fresh reader, because ReadBytes has already moved the first one's cursor.
      BufferReader again(c.data.data(), (int)c.data.size());
      int blockLen = -1;
      const void* block = ReadBlock(again, &blockLen);
      EXPECT_EQ(blockLen, c.blockLen) << c.name;
      EXPECT_EQ(block == nullptr, c.result == nullptr) << c.name;
    } else {
      EXPECT_STREQ(r.ReadString(), c.result) << c.name;
    }
    EXPECT_EQ(r.GetCursor() - r.GetData(), c.moved) << c.name;
  }
}

TEST(BufferReader, FreesDataItWasGiven) {
  // Allocated with new[] because the reader is to free it; the other tests keep their data in
  // strings and never hand it over.
  char* data = new char[8]();
  BufferReader r(data, 8);
  r.TakeOwnership();  // the sanitizer reports a leak or a double free otherwise
  EXPECT_EQ(r.ReadInt64(), 0);
}

}  // namespace
