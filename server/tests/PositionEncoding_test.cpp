#include "PositionEncoding.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "CodeFile.h"
#include "LineEnds.h"

namespace {

// Where a case's column is given: all three counts name the same place (and
// every conversion between them is checked), or only the count named is
// given and the other two are what it converts to (a column inside a
// character, past the end of a line, negative); the value of that one count
// is then the column given, not a result.
enum From { kAll, kByte, kUtf16, kIndex };

struct Case {
  const char* name;
  std::string text;  // a whole document, as the client sends it
  int line;
  From from;
  int byte, utf16, index;
};

const std::string kE = "\xC3\xA9";                      // é: 2 bytes, 1 unit
const std::string kNihon = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本: 3 bytes each, 1 unit each
const std::string kEuro = "\xE2\x82\xAC";               // €: 3 bytes, 1 unit
const std::string kSmile = "\xF0\x9F\x98\x80";          // U+1F600: 4 bytes, 2 units
const std::string kMark = "\xEF\xBB\xBF";               // the byte-order mark

}  // namespace

TEST(PositionEncoding, OneTableOfLinesConvertsEveryWay) {
  const Case cases[] = {
      {"ascii start", "abc", 0, kAll, 0, 0, 0},
      {"ascii middle", "abc", 0, kAll, 2, 2, 2},
      {"ascii end", "abc", 0, kAll, 3, 3, 3},
      {"tab counts one", "\tx", 0, kAll, 1, 1, 1},
      {"NUL is a character", std::string("a\0b", 3), 0, kAll, 2, 2, 2},
      {"after é", kE + "x", 0, kAll, 2, 1, 1},
      {"after é x", kE + "x", 0, kAll, 3, 2, 2},
      {"inside é", kE + "x", 0, kByte, 1, 1, 1},
      {"after 日", kNihon + "z", 0, kAll, 3, 1, 1},
      {"after 日本", kNihon + "z", 0, kAll, 6, 2, 2},
      {"after 日本z", kNihon + "z", 0, kAll, 7, 3, 3},
      {"inside 本", kNihon + "z", 0, kByte, 4, 2, 2},
      {"after two €", kEuro + kEuro + "x", 0, kAll, 6, 2, 2},
      {"after 😀", kSmile + "y", 0, kAll, 4, 2, 1},
      {"after 😀y", kSmile + "y", 0, kAll, 5, 3, 2},
      {"inside the surrogate pair", kSmile + "y", 0, kUtf16, 4, 1, 1},
      {"inside 😀's bytes", kSmile + "y", 0, kByte, 2, 2, 1},
      // A line that is not valid UTF-8 has an empty wide form: index 0 only.
      {"invalid byte",
       "a\xFF"
       "b",
       0, kByte, 3, 3, 0},
      {"invalid byte, from UTF-16",
       "a\xFF"
       "b",
       0, kUtf16, 2, 2, 0},
      {"invalid line, from an index",
       "a\xFF"
       "b",
       0, kIndex, 0, 0, 5},
      {"cut sequence",
       "\xC3"
       "b",
       0, kByte, 2, 2, 0},
      {"encoded surrogate", "\xED\xA0\x80", 0, kByte, 3, 3, 0},
      {"overlong NUL", "\xC0\x80", 0, kByte, 2, 2, 0},
      {"CR LF: the CR is no column of the line", "ab\r\ncd", 0, kAll, 2, 2, 2},
      {"CR LF: the CR's column is past the end", "ab\r\ncd", 0, kByte, 3, 2, 2},
      {"CR LF: the next line", "ab\r\ncd", 1, kAll, 2, 2, 2},
      {"lone CR ends a line", "a\rbc", 1, kAll, 2, 2, 2},
      {"lone CR: the first line", "a\rbc", 0, kAll, 1, 1, 1},
      {"mark: byte 0 is after it", kMark + "var " + kE + ";", 0, kAll, 0, 1, 1},
      {"mark: before it", kMark + "var " + kE + ";", 0, kUtf16, 0, 0, 0},
      {"mark: index 0 is before it", kMark + "var " + kE + ";", 0, kIndex, 0, 0, 0},
      {"mark: after var", kMark + "var " + kE + ";", 0, kAll, 4, 5, 5},
      {"mark: after é", kMark + "var " + kE + ";", 0, kAll, 6, 6, 6},
      {"mark: past the end", kMark + "var " + kE + ";", 0, kByte, 9, 7, 7},
      {"mark only", kMark, 0, kAll, 0, 1, 1},
      {"mark on line 1 is a character", "x\n" + kMark + "y", 1, kAll, 3, 1, 1},
      {"mark on line 1, after y", "x\n" + kMark + "y", 1, kAll, 4, 2, 2},
      {"mark on line 1 leaves line 0", "x\n" + kMark + "y", 0, kAll, 1, 1, 1},
      {"past the end: at the end", "const ;", 0, kByte, 8, 7, 7},
      {"past the end of é", kE, 0, kByte, 5, 1, 1},
      {"UTF-16 past the end is clamped", kE, 0, kUtf16, 2, 9, 1},
      {"index past the end is clamped", kE, 0, kIndex, 2, 1, 9},
      {"negative byte column", kE, 0, kByte, -3, 0, 0},
      {"negative UTF-16 column", kE, 0, kUtf16, 0, -3, 0},
      {"negative index", kE, 0, kIndex, 0, 0, -3},
      {"a line past the text is empty", "ab", 5, kByte, 3, 0, 0},
      {"a line past the text, from UTF-16", "ab", 5, kUtf16, 0, 2, 0},
      {"a line before the text", "ab", -1, kByte, 2, 0, 0},
      {"an empty text", "", 0, kAll, 0, 0, 0},
      {"a😀b: after a", "a" + kSmile + "b", 0, kAll, 1, 1, 1},
      {"a😀b: after 😀", "a" + kSmile + "b", 0, kAll, 5, 3, 2},
      {"a😀b: the end", "a" + kSmile + "b", 0, kAll, 6, 4, 3},
      {"a😀b: inside the pair", "a" + kSmile + "b", 0, kUtf16, 5, 2, 2},
      {"a😀b: far past the end", "a" + kSmile + "b", 0, kUtf16, 6, 100, 3},
      {"a😀b: negative", "a" + kSmile + "b", 0, kUtf16, 0, -1, 0},
      {"an empty line", "\n", 0, kUtf16, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodeFile file;
    file.Init(c.text.data(), c.text.size(), 0);
    const PositionEncoding::LineTable& t = file.m_lineTable;
    if (c.from == kAll || c.from == kByte) {
      EXPECT_EQ(t.ByteToUtf16(c.line, c.byte), c.utf16);
      EXPECT_EQ(t.ByteToIndex(c.line, c.byte), c.index);
    }
    if (c.from == kAll || c.from == kUtf16) {
      EXPECT_EQ(t.Utf16ToByte(c.line, c.utf16), c.byte);
      EXPECT_EQ(t.Utf16ToIndex(c.line, c.utf16), c.index);
    }
    if (c.from == kAll || c.from == kIndex) {
      EXPECT_EQ(t.IndexToByte(c.line, c.index), c.byte);
      EXPECT_EQ(t.IndexToUtf16(c.line, c.index), c.utf16);
    }
    // The indexes are those of the document's wide lines.
    if (c.line >= 0 && c.line < (int)file.m_lines.size()) {
      const std::wstring& wide = file.m_lines[c.line];
      int units = 0;
      for (wchar_t ch : wide) units += (unsigned)ch >= 0x10000 ? 2 : 1;
      EXPECT_EQ(t.ByteToIndex(c.line, INT_MAX), (int)wide.size());
      if (!wide.empty()) {
        EXPECT_EQ(t.IndexToUtf16(c.line, INT_MAX), units);
      }
    }
  }
}

TEST(PositionEncoding, LineTableCountsLinesAsTheAnalyzer) {
  std::string text = "ab\r\n\xC3\xA9x\n\nlast";
  PositionEncoding::LineTable t(text.data(), text.size());
  ASSERT_EQ(t.LineCount(), 4);
  EXPECT_EQ(t.ByteToUtf16(0, 2), 2);
  EXPECT_EQ(t.ByteToUtf16(0, 3), 2);  // the CR of CRLF is past the end of the line
  EXPECT_EQ(t.ByteToUtf16(1, 3), 2);
  EXPECT_EQ(t.ByteToUtf16(2, 5), 0);
  EXPECT_EQ(t.ByteToUtf16(3, 4), 4);
  EXPECT_EQ(t.ByteToUtf16(4, 1), 0);  // past the last line: an empty line
  EXPECT_EQ(t.ByteToUtf16(-1, 1), 0);
  EXPECT_FALSE(t.HasByteOrderMark());

  std::string bom = "\xEF\xBB\xBF\xC3\xA9z";
  PositionEncoding::LineTable b(bom.data(), bom.size());
  EXPECT_TRUE(b.HasByteOrderMark());
  EXPECT_EQ(b.ByteToUtf16(0, 2), 2);  // the mark counts one unit before the columns
  EXPECT_EQ(b.ByteToUtf16(0, 3), 3);
  EXPECT_EQ(b.WideLine(0), L"\uFEFF\u00E9z");

  PositionEncoding::LineTable empty("", 0);
  EXPECT_EQ(empty.LineCount(), 1);
  EXPECT_EQ(empty.ByteToUtf16(0, 3), 0);
  PositionEncoding::LineTable none;
  EXPECT_EQ(none.LineCount(), 1);
  EXPECT_EQ(none.Utf16ToIndex(0, 3), 0);
}

// An analyzer range goes out within the text as an editor shows it: the
// final line break ends the last line, after which the editor has none.
TEST(PositionEncoding, ARangeGoesOutWithinTheText) {
  struct Case {
    const char* name;
    std::string text;
    int line, startCol, endCol;
    const char* range;  // "line:start-end"
  } cases[] = {
      {"inside its line", "ab\r\n" + kE + "x\n", 1, 2, 3, "1:1-2"},
      {"past the end of its line", "ab\r\n" + kE + "x\n", 1, 2, 4, "1:1-2"},
      {"past the end of a line without a break", "f();", 0, 5, 5, "0:4-4"},
      {"on the empty line after the final break", "f();\n", 1, 1, 1, "0:4-4"},
      {"the same with CR LF", "f();\r\n", 1, 0, 1, "0:4-4"},
      {"a blank line before the final break is a line", "f();\n\n", 2, 1, 1, "1:0-0"},
      {"a line past the last", "ab\ncd", 5, 0, 1, "1:2-2"},
      {"a line before the first", "ab", -1, 1, 3, "0:1-2"},
      {"an empty text", "", 0, 1, 1, "0:0-0"},
      {"a text of one line break", "\n", 1, 1, 1, "0:0-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PositionEncoding::LineTable t(c.text.data(), c.text.size());
    const Range r = t.ByteRangeToUtf16(c.line, c.startCol, c.endCol);
    EXPECT_EQ(r.end.line, r.start.line);
    EXPECT_EQ(std::to_string(r.start.line) + ":" + std::to_string(r.start.character) + "-" +
                  std::to_string(r.end.character),
              c.range);
  }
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

TEST(LineEnds, TheFirstLineBreakIsTheDocuments) {
  // The document writes its lines, and the formatter measures a kept break,
  // with the break chosen from the text as sent: its first, CR LF when it
  // has none.
  struct Case {
    std::string text, lineBreak;
  };
  const Case cases[] = {
      {"a\nb\r\n", "\n"}, {"a\r\nb\n", "\r\n"}, {"a\rb\n", "\r"}, {"\r\r\n", "\r"},
      {"a\r", "\r"},      {"abc", "\r\n"},      {"", "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstLineBreak(c.text.data(), c.text.size()), c.lineBreak)
        << testing::PrintToString(c.text);
  }
}

TEST(LineEnds, LinesEndAtLineFeeds) {
  // Each line as its bytes, "|", its line break; the empty line after a
  // final line break is visited only when it is asked for.
  struct Case {
    std::string text;
    size_t from;
    std::vector<std::string> lines, withEmptyLast;
  };
  const Case cases[] = {
      {"", 0, {}, {"|"}},
      {"a\nb", 0, {"a|\n", "b|"}, {"a|\n", "b|"}},
      {"a\r\nb\n", 0, {"a|\r\n", "b|\n"}, {"a|\r\n", "b|\n", "|"}},
      {"\n\n", 0, {"|\n", "|\n"}, {"|\n", "|\n", "|"}},
      {"a\rb\r", 0, {"a\rb\r|"}, {"a\rb\r|"}},
      {"\r\r\n", 0, {"\r|\r\n"}, {"\r|\r\n", "|"}},
      {"\xEF\xBB\xBF", 0, {"\xEF\xBB\xBF|"}, {"\xEF\xBB\xBF|"}},
      {"\xEF\xBB\xBF", 3, {}, {"|"}},
      {"\xEF\xBB\xBF"
       "a\nb",
       3,
       {"a|\n", "b|"},
       {"a|\n", "b|"}},
  };
  for (const Case& c : cases) {
    for (bool emptyLast : {false, true}) {
      std::vector<std::string> lines;
      ForEachLine(c.text.data(), c.text.size(), c.from, emptyLast, [&](const LineSpan& l) {
        lines.push_back(c.text.substr(l.start, l.end - l.start) + "|" +
                        c.text.substr(l.end, l.next - l.end));
      });
      EXPECT_EQ(lines, emptyLast ? c.withEmptyLast : c.lines)
          << testing::PrintToString(c.text) << " from " << c.from;
    }
    if (c.from == 0) {
      EXPECT_EQ(HasEmptyLastLine(c.text.data(), c.text.size()),
                c.withEmptyLast.size() > c.lines.size())
          << testing::PrintToString(c.text);
    }
  }
}
