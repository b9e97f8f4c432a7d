/*
 * Records the bounds of each line in one pass over the text, then converts a column by walking its
 * line from the start. ToUtf16 leaves the counting to ByteColumnToUtf16. Utf16ToCodePointIndex
 * works on wide lines without the table.
 */
#include "PositionEncoding.h"

#include "ConvertString.h"

namespace PositionEncoding {

int ByteColumnToUtf16(const char* line, size_t lineLen, int byteCol) {
  if (byteCol <= 0 || !line) return 0;
  // Limits only where a character may start; validity is checked up to the line's end, so byteCol
  // 2 in "a" plus a four-byte character gives 1 + 2 = 3.
  size_t limit = (size_t)byteCol < lineLen ? (size_t)byteCol : lineLen;
  const unsigned char* p = (const unsigned char*)line;
  const unsigned char* end = p + lineLen;
  size_t pos = 0;
  int units = 0;
  while (pos < limit) {
    // Overlong forms, surrogates and values above U+10FFFF are no valid
    // sequence; only a four-byte sequence lies outside the BMP.
    if (!isLegalUTF8Sequence(p + pos, end)) {
      units += 1;
      pos += 1;
      continue;
    }
    int n = trailingBytesForUTF8[p[pos]] + 1;
    units += n == 4 ? 2 : 1;
    pos += n;
  }
  return units;
}

int Utf16ToCodePointIndex(const std::wstring& line, int utf16Col) {
  if (utf16Col <= 0) return 0;
  int units = 0;
  size_t i = 0;
  while (i < line.size() && units < utf16Col) {
    units += (unsigned)line[i] >= 0x10000 ? 2 : 1;
    ++i;
  }
  return (int)i;
}

LineTable::LineTable(const char* text, size_t len) : m_text(text) {
  size_t start = Utf8BomLength(text, len);
  for (size_t i = start; i < len; ++i) {
    if (text[i] != '\n') continue;
    size_t end = i;
    if (end > start && text[end - 1] == '\r') --end;
    m_starts.push_back(start);
    m_ends.push_back(end);
    start = i + 1;
  }
  // What follows the last line feed is a line too, so even an empty text has one.
  m_starts.push_back(start);
  m_ends.push_back(len);
}

int LineTable::ToUtf16(int line, int byteCol) const {
  if (line < 0 || line >= LineCount()) return 0;
  size_t s = m_starts[line];
  return ByteColumnToUtf16(m_text + s, m_ends[line] - s, byteCol);
}

}  // namespace PositionEncoding
