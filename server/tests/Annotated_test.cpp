// The annotated-fixture helper of tests/support: the marks come out of the
// text, and the places they give agree with the document's own position model.
#include "Annotated.h"

#include <gtest/gtest.h>

#include "CodeFile.h"

namespace {

// Every place of the fixture, as the document opened with its text counts it.
void ExpectTheDocumentAgrees(const Annotated& a) {
  CodeFile file;
  file.Init(a.text.data(), a.text.size(), 0);
  const PositionEncoding::LineTable& t = file.m_lineTable;
  auto check = [&](const Annotated::Place& p) {
    EXPECT_EQ(t.ByteToUtf16(p.line, p.byte), p.utf16) << "line " << p.line;
    EXPECT_EQ(t.Utf16ToByte(p.line, p.utf16), p.byte) << "line " << p.line;
  };
  if (a.hasCursor) check(a.cursor);
  for (const Annotated::Span& r : a.ranges) {
    check(r.start);
    check(r.end);
  }
}

}  // namespace

TEST(Annotated, MarksBecomePlacesInBytesAndUtf16Units) {
  Annotated a("function [[f]]() {}\nf^();");
  EXPECT_EQ(a.text, "function f() {}\nf();");
  ASSERT_TRUE(a.hasCursor);
  EXPECT_EQ(a.cursor.line, 1);
  EXPECT_EQ(a.cursor.byte, 1);
  EXPECT_EQ(a.cursor.utf16, 1);
  ASSERT_EQ(a.ranges.size(), 1u);
  EXPECT_EQ(a.ranges[0].start.line, 0);
  EXPECT_EQ(a.ranges[0].start.byte, 9);
  EXPECT_EQ(a.ranges[0].end.byte, 10);
  ExpectTheDocumentAgrees(a);

  // After «é😀» a place is 6 bytes but 3 UTF-16 units into the line.
  Annotated wide("var \xC3\xA9\xF0\x9F\x98\x80[[name]] = 1;\r\nprint(na^me);");
  EXPECT_EQ(wide.text, "var \xC3\xA9\xF0\x9F\x98\x80name = 1;\r\nprint(name);");
  EXPECT_EQ(wide.ranges[0].start.byte, 10);
  EXPECT_EQ(wide.ranges[0].start.utf16, 7);
  EXPECT_EQ(wide.ranges[0].end.byte, 14);
  EXPECT_EQ(wide.ranges[0].end.utf16, 11);
  EXPECT_EQ(wide.cursor.line, 1);
  EXPECT_EQ(wide.cursor.byte, 8);
  ExpectTheDocumentAgrees(wide);
}

TEST(Annotated, RangesNestAndLinesEndAsTheClientCounts) {
  Annotated a("[[a\r[[b]]]]\n\xEF\xBB\xBF^");
  EXPECT_FALSE(a.text.find('[') != std::string::npos);
  ASSERT_EQ(a.ranges.size(), 2u);
  EXPECT_EQ(a.ranges[0].start.line, 0);  // listed by their "[["
  EXPECT_EQ(a.ranges[0].end.line, 1);    // a lone CR ended line 0
  EXPECT_EQ(a.ranges[0].end.byte, 1);
  EXPECT_EQ(a.ranges[1].start.line, 1);
  EXPECT_EQ(a.ranges[1].start.byte, 0);
  EXPECT_EQ(a.cursor.line, 2);  // a mark on line 2 is a character like any
  EXPECT_EQ(a.cursor.byte, 3);
  EXPECT_EQ(a.cursor.utf16, 1);
  ExpectTheDocumentAgrees(a);

  // On line 0 of a text that begins with the mark, bytes start after it.
  Annotated marked("\xEF\xBB\xBFx^");
  EXPECT_EQ(marked.cursor.byte, 1);
  EXPECT_EQ(marked.cursor.utf16, 2);
  ExpectTheDocumentAgrees(marked);

  Annotated none("plain");
  EXPECT_FALSE(none.hasCursor);
  EXPECT_TRUE(none.ranges.empty());
}
