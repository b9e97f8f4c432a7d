// Takes arbitrary bytes as a document's text, as the client sends it: every
// line must be split, and the document's position model must agree with its
// wide lines and convert every way and back: a byte column to UTF-16 and
// back lands at the end of the same character, an index survives both round
// trips, and each wide character counts the units it has.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CodeFile.h"
#include "PositionEncoding.h"

namespace {

// Columns checked per line: enough for every case, few enough that a long
// line of multi-byte characters stays fast.
const int kColumns = 200;

void CheckLine(const PositionEncoding::LineTable& t, int line, const std::wstring& wide) {
  const int size = t.Utf16ToByte(line, INT_MAX);  // the line's bytes
  const int units = t.ByteToUtf16(line, size);
  int last = -1;
  for (int b = 0; b <= size && b <= kColumns; ++b) {
    const int u = t.ByteToUtf16(line, b);
    if (u < last || u > units) abort();
    last = u;
    const int back = t.Utf16ToByte(line, u);
    if (back < b || back > size || t.ByteToUtf16(line, back) != u) abort();
  }
  // Past the end each byte counts one unit; incoming columns are clamped.
  if (t.ByteToUtf16(line, size + 3) != units + 3) abort();
  if (t.Utf16ToByte(line, units + 5) != size) abort();

  if (t.ByteToIndex(line, INT_MAX) != (int)wide.size()) abort();
  if (t.Utf16ToIndex(line, INT_MAX) != (int)wide.size()) abort();
  const bool mark = line == 0 && t.HasByteOrderMark();
  for (int i = 0; i <= (int)wide.size() && i <= kColumns; ++i) {
    const int u = t.IndexToUtf16(line, i);
    const int b = t.IndexToByte(line, i);
    if (t.Utf16ToIndex(line, u) != i || t.Utf16ToByte(line, u) != b) abort();
    // The mark has no byte column: index 0 and 1 both stand at byte 0.
    if (!(mark && i == 0) && t.ByteToIndex(line, b) != i) abort();
    if (i < (int)wide.size()) {
      const int width = (unsigned)wide[i] >= 0x10000 ? 2 : 1;
      if (t.IndexToUtf16(line, i + 1) - u != width) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CodeFile* file = new CodeFile();
  file->Init(reinterpret_cast<const char*>(data), size, 1);
  const std::string& text = file->m_text;
  if (text.size() != size) abort();
  if (text.find('\r') != std::string::npos) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) abort();
  }
  const PositionEncoding::LineTable& t = file->m_lineTable;
  const int lines = (int)file->m_lines.size();
  if (lines != t.LineCount() && lines != t.LineCount() - 1) abort();
  for (const ErrorStruct& e : file->m_compile.m_errors) {
    const Range r = t.ByteRangeToUtf16(e.line, e.startCol, e.endCol);
    if (r.start.character < 0 || r.end.character < 0) abort();
  }
  for (int line = 0; line < t.LineCount(); ++line)
    CheckLine(t, line, line < lines ? file->m_lines[line] : std::wstring());
  return 0;
}
