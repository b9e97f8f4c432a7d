// The line table and the lone-CR pass against plain reference models, on
// many random texts: every line end (LF, CRLF, lone CR), invalid UTF-8,
// characters of two to four bytes, NUL bytes, the byte-order mark, empty
// lines, long ASCII runs, with or without a final line end. The models are
// the straightforward byte-by-byte readings that the table's faster scans
// must answer exactly as.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "ConvertString.h"
#include "LineEnds.h"
#include "PositionEncoding.h"

namespace {

// One line as the reference reads it: its bytes (line end excluded), whether
// it is valid UTF-8, and the place after each of its characters.
struct RefPlace {
  int byte, utf16, index;
};
struct RefLine {
  std::string bytes;
  bool valid = true;
  std::vector<RefPlace> places;  // places[0] is the start of the line
  std::wstring wide;             // the wide form when valid
};

unsigned CodePoint(const unsigned char* p, int bytes) {
  if (bytes == 1) return p[0];
  unsigned cp = p[0] & (0x7F >> bytes);
  for (int i = 1; i < bytes; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  return cp;
}

// The lines byte by byte: a LF ends a line, a CR just before it is no part
// of it; line 0 begins after the byte-order mark.
std::vector<RefLine> ReferenceLines(const std::string& text, bool& mark) {
  const size_t skip = Utf8BomLength(text.data(), text.size());
  mark = skip > 0;
  std::vector<std::string> raw(1);
  for (size_t i = skip; i < text.size(); ++i) {
    if (text[i] == '\n') {
      if (!raw.back().empty() && raw.back().back() == '\r') raw.back().pop_back();
      raw.emplace_back();
    } else {
      raw.back() += text[i];
    }
  }
  std::vector<RefLine> lines;
  for (size_t n = 0; n < raw.size(); ++n) {
    RefLine line;
    line.bytes = raw[n];
    const int markUnits = n == 0 && mark ? 1 : 0;
    if (markUnits) line.wide += L'\xFEFF';
    RefPlace at{0, markUnits, markUnits};
    line.places.push_back(at);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line.bytes.data());
    const unsigned char* end = p + line.bytes.size();
    while (p < end) {
      int bytes = 1;
      int units = 1;
      if (isLegalUTF8Sequence(p, end)) {
        bytes = trailingBytesForUTF8[*p] + 1;
        if (bytes == 4) units = 2;
        line.wide += (wchar_t)CodePoint(p, bytes);
      } else {
        line.valid = false;
      }
      p += bytes;
      at.byte += bytes;
      at.utf16 += units;
      at.index += 1;
      line.places.push_back(at);
    }
    if (!line.valid) line.wide.clear();
    lines.push_back(line);
  }
  return lines;
}

enum Count { kByte, kUtf16, kIndex };

// The first place where the count reaches `target`, else the line's end;
// on an invalid line every index is 0.
RefPlace ReferenceWalk(const std::vector<RefLine>& lines, int line, Count count, int target) {
  RefPlace none{0, 0, 0};
  if (line < 0 || line >= (int)lines.size()) return none;
  const RefLine& l = lines[line];
  if (count != kByte && target <= 0) return none;
  if (count == kIndex && !l.valid) return none;
  RefPlace found = l.places.back();
  for (const RefPlace& p : l.places) {
    const int reached = count == kByte ? p.byte : count == kUtf16 ? p.utf16 : p.index;
    if (reached >= target) {
      found = p;
      break;
    }
  }
  if (!l.valid) found.index = 0;
  return found;
}

// The lone-CR pass byte by byte.
std::string ReferenceLoneCrToLf(std::string text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
  return text;
}

// A random text made of pieces that stress the scans.
std::string RandomText(std::mt19937& rng) {
  static const std::vector<std::string> kPieces = {
      "a",
      "Zq",
      "\t",
      " ",
      std::string(1, '\0'),
      "\n",
      "\n",
      "\r",
      "\r\n",
      "\n\n",
      "\xC3\xA9",          // é
      "\xE2\x82\xAC",      // €
      "\xF0\x9F\x98\x80",  // U+1F600, a surrogate pair for the client
      "\xF4\x8F\xBF\xBF",  // the last code point
      "\x80",              // a lone continuation byte
      "\xFF",
      "\xC3",          // a sequence cut short
      "\xF0\x9F\x98",  // a four-byte sequence cut short
      "\xC0\xAF",      // overlong
      "\xED\xA0\x80",  // an encoded surrogate
      "\xEF\xBB\xBF",  // the mark, out of place
      "var count = 0; // an ordinary line of some length",
      "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
  };
  std::string text;
  if (rng() % 8 == 0) text += "\xEF\xBB\xBF";
  const int pieces = (int)(rng() % 40);
  for (int i = 0; i < pieces; ++i) text += kPieces[rng() % kPieces.size()];
  switch (rng() % 4) {
    case 0:
      text += '\n';
      break;
    case 1:
      text += "\r\n";
      break;
    case 2:
      text += '\r';
      break;
    default:
      break;  // no final line end
  }
  return text;
}

void ExpectSameAsReference(const std::string& text, int round) {
  SCOPED_TRACE("round " + std::to_string(round));
  bool mark = false;
  const std::vector<RefLine> lines = ReferenceLines(text, mark);
  PositionEncoding::LineTable table(text.data(), text.size());
  ASSERT_EQ(table.LineCount(), (int)lines.size());
  EXPECT_EQ(table.HasByteOrderMark(), mark);
  for (int line = -1; line <= (int)lines.size(); ++line) {
    const int size = line >= 0 && line < (int)lines.size() ? (int)lines[line].bytes.size() : 0;
    const int wideSize = line >= 0 && line < (int)lines.size() ? (int)lines[line].wide.size() : 0;
    EXPECT_EQ(table.WideLine(line),
              line >= 0 && line < (int)lines.size() ? lines[line].wide : std::wstring());
    for (int col = -1; col <= 2 * size + 3; ++col) {
      SCOPED_TRACE("line " + std::to_string(line) + " column " + std::to_string(col));
      EXPECT_EQ(table.ByteToUtf16(line, col), ReferenceWalk(lines, line, kByte, col).utf16);
      EXPECT_EQ(table.Utf16ToByte(line, col), ReferenceWalk(lines, line, kUtf16, col).byte);
      EXPECT_EQ(table.Utf16ToIndex(line, col), ReferenceWalk(lines, line, kUtf16, col).index);
      EXPECT_EQ(table.ByteToIndex(line, col), ReferenceWalk(lines, line, kByte, col).index);
      if (col <= wideSize + 1) {
        EXPECT_EQ(table.IndexToUtf16(line, col), ReferenceWalk(lines, line, kIndex, col).utf16);
        EXPECT_EQ(table.IndexToByte(line, col), ReferenceWalk(lines, line, kIndex, col).byte);
      }
    }
    EXPECT_EQ(table.Utf16ToByte(line, INT_MAX), size);
  }
}

}  // namespace

TEST(LineTableRandom, AnswersAsTheByteByByteReading) {
  std::mt19937 rng(20261213);
  for (int round = 0; round < 3000; ++round) {
    ExpectSameAsReference(RandomText(rng), round);
    if (HasFailure()) return;  // one failing text is enough to read
  }
}

TEST(LineTableRandom, ATableTakesANewTextAsAFreshOneWould) {
  // A table given one text after another (as a document's is on every
  // change) answers as one built for the last text alone.
  std::mt19937 rng(7);
  PositionEncoding::LineTable reused;
  for (int round = 0; round < 500; ++round) {
    const std::string text = RandomText(rng);
    reused.Reset(text.data(), text.size());
    PositionEncoding::LineTable fresh(text.data(), text.size());
    ASSERT_EQ(reused.LineCount(), fresh.LineCount());
    for (int line = 0; line < fresh.LineCount(); ++line) {
      EXPECT_EQ(reused.WideLine(line), fresh.WideLine(line));
      EXPECT_EQ(reused.Utf16ToByte(line, INT_MAX), fresh.Utf16ToByte(line, INT_MAX));
    }
  }
}

TEST(LineTableRandom, LoneCarriageReturnsAsTheByteByByteReading) {
  std::mt19937 rng(99);
  for (int round = 0; round < 3000; ++round) {
    std::string text = RandomText(rng);
    if (rng() % 3 == 0) text += std::string(rng() % 80, '\r');
    const std::string expected = ReferenceLoneCrToLf(text);
    LoneCrToLf(text);
    ASSERT_EQ(text, expected) << "round " << round;
  }
}
