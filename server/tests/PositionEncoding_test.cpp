#include "PositionEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "LineEnds.h"

using PositionEncoding::ByteColumnToUtf16;
using PositionEncoding::LineTable;
using PositionEncoding::Utf16ToCodePointIndex;

namespace {

int Col(const std::string& line, int byteCol) {
  return ByteColumnToUtf16(line.data(), line.size(), byteCol);
}

}  // namespace

TEST(PositionEncoding, ByteColumnsBecomeUtf16Units) {
  struct Case {
    std::string line;
    int byteCol;
    int units;
  };
  const std::string e = "\xC3\xA9";              // é: 2 bytes, 1 unit
  const std::string euro = "\xE2\x82\xAC";       // €: 3 bytes, 1 unit
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600: 4 bytes, 2 units
  const Case cases[] = {
      {"abc", 0, 0},
      {"abc", 2, 2},
      {"abc", 3, 3},
      {"abc", 99, 3},  // past the end: clamped
      {"abc", -4, 0},  // negative: clamped
      {e + "x", 2, 1},
      {e + "x", 3, 2},
      {e + "x", 1, 1},  // inside a character: counts it whole
      {euro + euro + "x", 6, 2},
      {emoji + "x", 4, 2},
      {emoji + "x", 5, 3},
      {"a\xFF"
       "b",
       3, 3},  // invalid byte: one unit
      {"\xC3"
       "b",
       2, 2},                          // cut sequence: one unit per byte
      {"\xED\xA0\x80", 3, 3},          // encoded surrogate: invalid, 3 units
      {"\xC0\x80", 2, 2},              // overlong NUL: invalid
      {std::string("a\0b", 3), 3, 3},  // NUL is a character like any other
      {"\tx", 2, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Col(c.line, c.byteCol), c.units) << c.line << " @" << c.byteCol;
}

TEST(PositionEncoding, Utf16ColumnsBecomeCodePointIndexes) {
  std::wstring line = L"a";
  line += (wchar_t)0x1F600;
  line += L"b";
  EXPECT_EQ(Utf16ToCodePointIndex(line, 0), 0);
  EXPECT_EQ(Utf16ToCodePointIndex(line, 1), 1);
  EXPECT_EQ(Utf16ToCodePointIndex(line, 3), 2);
  EXPECT_EQ(Utf16ToCodePointIndex(line, 2), 2);  // inside the pair
  EXPECT_EQ(Utf16ToCodePointIndex(line, 4), 3);
  EXPECT_EQ(Utf16ToCodePointIndex(line, 100), 3);
  EXPECT_EQ(Utf16ToCodePointIndex(line, -1), 0);
  EXPECT_EQ(Utf16ToCodePointIndex(L"", 5), 0);
}

TEST(PositionEncoding, LineTableCountsLinesAsTheAnalyzer) {
  std::string text = "ab\r\n\xC3\xA9x\n\nlast";
  LineTable t(text.data(), text.size());
  ASSERT_EQ(t.LineCount(), 4);
  EXPECT_EQ(t.ToUtf16(0, 2), 2);
  EXPECT_EQ(t.ToUtf16(0, 3), 2);  // the CR of CRLF is no column of the line
  EXPECT_EQ(t.ToUtf16(1, 3), 2);
  EXPECT_EQ(t.ToUtf16(2, 5), 0);
  EXPECT_EQ(t.ToUtf16(3, 4), 4);
  EXPECT_EQ(t.ToUtf16(4, 1), 0);  // past the last line
  EXPECT_EQ(t.ToUtf16(-1, 1), 0);

  std::string bom = "\xEF\xBB\xBF\xC3\xA9z";
  LineTable b(bom.data(), bom.size());
  EXPECT_EQ(b.ToUtf16(0, 2), 1);  // columns count after the byte-order mark
  EXPECT_EQ(b.ToUtf16(0, 3), 2);

  LineTable empty("", 0);
  EXPECT_EQ(empty.LineCount(), 1);
  EXPECT_EQ(empty.ToUtf16(0, 3), 0);
}

TEST(LineEnds, LoneCarriageReturnsBecomeLineFeeds) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\rb", "a\nb"}, {"a\r\nb", "a\r\nb"},
      {"a\r", "a\n"},   {"\r\r\n\r", "\n\r\n\n"},
      {"", ""},         {std::string("a\0\rb", 4), std::string("a\0\nb", 4)},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    LoneCrToLf(s);
    EXPECT_EQ(s, c.out);
  }
}
