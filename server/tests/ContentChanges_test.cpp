/*
 * Checks how a document's text is rebuilt from a client's list of edits. Two helpers build the
 * edits, one replacing the whole text and one a range, and a single table pairs a starting text
 * and its edits with the exact bytes expected back. The rows cover column counting, line ends,
 * positions outside the text and edits that build on one another.
 */
#include "ContentChanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TextDocumentContentChangeEvent Whole(const std::string& text) {
  TextDocumentContentChangeEvent change;
  change.text = text;
  return change;
}

// Lines and columns count from 0, columns in UTF-16 units. The ends are stored as given, unsorted,
// so a row can pass a range whose end comes first.
TextDocumentContentChangeEvent Ranged(int l1, int c1, int l2, int c2, const std::string& text) {
  TextDocumentContentChangeEvent change = Whole(text);
  change.hasRange = true;
  change.range.start = Position{l1, c1};
  change.range.end = Position{l2, c2};
  return change;
}

}  // namespace

TEST(ContentChanges, AppliedInOrderWithUtf16Positions) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string current;
    std::vector<TextDocumentContentChangeEvent> changes;
    std::string expected;
  } cases[] = {
      {"a whole text", "old", {Whole("new")}, "new"},
      {"the last whole text wins", "old", {Whole("one"), Whole("two")}, "two"},
      {"a range", "var a;\nvar b;\n", {Ranged(1, 4, 1, 5, "c")}, "var a;\nvar c;\n"},
      {"an insertion", "ab", {Ranged(0, 1, 0, 1, "X")}, "aXb"},
      // "é" is one unit of two bytes, the emoji two units of four bytes.
      {"after characters of several bytes",
       "\xC3\xA9\xF0\x9F\x98\x80x = 1;\n",
       {Ranged(0, 3, 0, 4, "y")},
       "\xC3\xA9\xF0\x9F\x98\x80y = 1;\n"},
      {"the emoji itself",
       "a\xF0\x9F\x98\x80"
       "b",
       {Ranged(0, 1, 0, 3, "c")},
       "acb"},
      {"CR LF lines", "a\r\nb\r\n", {Ranged(1, 0, 1, 1, "c")}, "a\r\nc\r\n"},
      {"a CR LF line end removed", "a\r\nb\r\n", {Ranged(0, 1, 1, 0, "")}, "ab\r\n"},
      {"a column past its line's end", "ab\r\ncd", {Ranged(0, 9, 0, 9, "X")}, "abX\r\ncd"},
      {"a line past the end", "ab\ncd", {Ranged(7, 0, 8, 0, "Z")}, "ab\ncdZ"},
      {"a range given end first", "abcd", {Ranged(0, 3, 0, 1, "")}, "ad"},
      {"each range on the text the change before it left",
       "one\ntwo\n",
       {Ranged(0, 0, 0, 3, "1\n1"), Ranged(2, 0, 2, 3, "2")},
       "1\n1\n2\n"},
      {"a range after a whole text",
       "old",
       {Whole("x\ny"), Ranged(1, 0, 1, 1, "z"), Ranged(0, 0, 0, 0, ">")},
       ">x\nz"},
      {"a whole text after a range", "old", {Ranged(0, 0, 0, 1, "O"), Whole("new")}, "new"},
      {"a lone CR of a change ends a line, and stays",
       "old",
       {Whole("a\rb"), Ranged(1, 0, 1, 1, "c")},
       "a\rc"},
      {"the lone CRs of the text end lines, and stay",
       "a\rb\r\nc\r",
       {Ranged(2, 0, 2, 1, "d"), Ranged(1, 0, 1, 0, "e\r")},
       "a\re\rb\r\nd\r"},
      {"after the byte-order mark", bom + "ab", {Ranged(0, 1, 0, 2, "X")}, bom + "Xb"},
      {"before the byte-order mark", bom + "ab", {Ranged(0, 0, 0, 0, "Q")}, "Q" + bom + "ab"},
      {"a non-ASCII text on the mark's line",
       bom + "\xC3\xA9x",
       {Ranged(0, 2, 0, 3, "y")},
       bom + "\xC3\xA9y"},
  };
  for (Case& c : cases) {
    // A mismatch doesn't stop the loop; the name tells which row failed.
    EXPECT_EQ(ApplyContentChanges(c.current, c.changes), c.expected) << c.name;
  }
}
