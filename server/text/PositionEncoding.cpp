#include "PositionEncoding.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "ConvertString.h"
#include "LineEnds.h"

namespace PositionEncoding {

namespace {

// The first byte above 0x7F, or `end`; read eight bytes at a time.
const unsigned char* FirstNonAscii(const unsigned char* p, const unsigned char* end) {
  for (; end - p >= 8; p += 8) {
    uint64_t word;
    memcpy(&word, p, sizeof word);
    if (word & 0x8080808080808080ull) break;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

}  // namespace

LineTable::LineTable(const char* text, size_t len) { Reset(text, len); }

void LineTable::Reset(const char* text, size_t len) {
  m_text = text ? text : "";
  if (!text) len = 0;
  const size_t mark = Utf8BomLength(m_text, len);
  m_mark = mark > 0;
  // The records of the previous text are overwritten in place: a document
  // keeps about as many lines from one change to the next.
  m_lines.clear();
  const unsigned char* base = reinterpret_cast<const unsigned char*>(m_text);
  const unsigned char* end = base + len;
  const unsigned char* firstHigh = base + mark;  // no byte above 0x7F before it
  // Every line counts, the empty one after a final line feed too: a
  // position stands on it.
  ForEachLine(m_text, len, mark, true, [&](const LineSpan& span) {
    Line line;
    line.start = span.start;
    line.end = span.end;
    const unsigned char* p = base + span.start;
    const unsigned char* stop = base + span.end;
    // Most texts are ASCII up to their end, or up to a late comment: the
    // lines before the first other byte need no look of their own.
    if (stop > firstHigh) firstHigh = FirstNonAscii(p > firstHigh ? p : firstHigh, end);
    line.ascii = stop <= firstHigh;
    if (!line.ascii) {
      // Only a line with bytes above 0x7F can be invalid; its wide form is
      // made by the strict converter, which refuses the same sequences.
      const unsigned char* lineEnd = base + line.end;
      for (const unsigned char* s = p; s < lineEnd; s += trailingBytesForUTF8[*s] + 1) {
        if (!isLegalUTF8Sequence(s, lineEnd)) {
          line.valid = false;
          break;
        }
      }
    }
    m_lines.push_back(line);
  });
}

LineTable::Place LineTable::Walk(int line, Count count, int target) const {
  Place at;
  if (line < 0 || line >= LineCount()) return at;
  const Line& l = m_lines[line];
  if (count != kByte && target <= 0) return at;
  if (count == kIndex && !l.valid) return at;
  const int mark = MarkUnits(line);
  const int size = (int)(l.end - l.start);
  if (l.ascii) {
    int b = count == kByte ? target : target - mark;
    b = b < 0 ? 0 : b > size ? size : b;
    at.utf16 = at.index = mark + b;
    at.byte = b;
    return at;
  }
  at.utf16 = at.index = mark;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(m_text) + l.start;
  const unsigned char* end = p + size;
  while (p < end) {
    const int reached = count == kByte ? at.byte : count == kUtf16 ? at.utf16 : at.index;
    if (reached >= target) break;
    // A valid sequence is one character; a byte that starts none is one
    // unit of its own (the client shows it as one replacement character).
    int bytes = 1;
    int units = 1;
    if (isLegalUTF8Sequence(p, end)) {
      bytes = trailingBytesForUTF8[*p] + 1;
      if (bytes == 4) units = 2;
    }
    p += bytes;
    at.byte += bytes;
    at.utf16 += units;
    at.index += 1;
  }
  if (!l.valid) at.index = 0;
  return at;
}

int LineTable::ByteToUtf16(int line, int byteCol) const { return Walk(line, kByte, byteCol).utf16; }

Range LineTable::ByteRangeToUtf16(int line, int startCol, int endCol) const {
  // The empty line after a final line break is no line of the editor's.
  int last = LineCount() - 1;
  if (last > 0 && m_lines[last].start == m_lines[last].end) --last;
  if (line > last) {
    line = last;
    startCol = endCol = INT_MAX;
  }
  if (line < 0) line = 0;
  Range range;
  range.start.line = range.end.line = line;
  range.start.character = ByteToUtf16(line, startCol);
  range.end.character = ByteToUtf16(line, endCol);
  return range;
}

Position LineTable::End() const {
  const int last = LineCount() - 1;
  return {last, Walk(last, kByte, INT_MAX).utf16};
}

int LineTable::Utf16ToByte(int line, int utf16Col) const {
  return Walk(line, kUtf16, utf16Col).byte;
}
size_t LineTable::Utf16ToOffset(int line, int utf16Col) const {
  if (line < 0) return 0;
  if (line >= LineCount()) return m_lines.back().end;
  // The mark is one unit before the line's first byte column.
  if (MarkUnits(line) && utf16Col <= 0) return 0;
  return m_lines[line].start + (size_t)Walk(line, kUtf16, utf16Col).byte;
}
int LineTable::Utf16ToIndex(int line, int utf16Col) const {
  return Walk(line, kUtf16, utf16Col).index;
}
int LineTable::IndexToUtf16(int line, int index) const { return Walk(line, kIndex, index).utf16; }
int LineTable::IndexToByte(int line, int index) const { return Walk(line, kIndex, index).byte; }
int LineTable::ByteToIndex(int line, int byteCol) const { return Walk(line, kByte, byteCol).index; }

std::wstring LineTable::WideLine(int line) const {
  std::wstring wide;
  if (line < 0 || line >= LineCount() || !m_lines[line].valid) return wide;
  if (MarkUnits(line)) wide += L'\xFEFF';
  const Line& l = m_lines[line];
  const char* p = m_text + l.start;
  const char* end = m_text + l.end;
  if (l.ascii) {
    for (; p < end; ++p) wide += (wchar_t)(unsigned char)*p;
    return wide;
  }
  // The converter reads a NUL-terminated text, so a line holding NUL bytes
  // is converted piece by piece.
  while (p < end) {
    const char* nul = std::find(p, end, '\0');
    if (nul > p) wide += Utf8ToWStr(std::string(p, nul).c_str());
    if (nul == end) break;
    wide += L'\0';
    p = nul + 1;
  }
  return wide;
}

}  // namespace PositionEncoding
