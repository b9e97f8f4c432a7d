// Takes arbitrary bytes as a document's text, as the client sends it: every
// line must be split, and the document's position model must agree with its
// wide lines and convert every way and back: a byte column to UTF-16 and
// back lands at the end of the same character, an index survives both round
// trips, and each wide character counts the units it has; a change's range
// replaces the bytes between the offsets of its positions.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CodeFile.h"
#include "ContentChanges.h"
#include "PositionEncoding.h"

namespace {

// Columns checked per line: enough for every case, few enough that a long
// line of multi-byte characters stays fast.
const int kColumns = 200;

void CheckLine(const PositionEncoding::LineTable& t, int line, const std::wstring& wide,
               size_t textSize) {
  const int size = t.Utf16ToByte(line, INT_MAX);  // the line's bytes
  const int units = t.ByteToUtf16(line, size);
  const bool mark = line == 0 && t.HasByteOrderMark();
  int last = -1;
  for (int b = 0; b <= size && b <= kColumns; ++b) {
    const int u = t.ByteToUtf16(line, b);
    if (u < last || u > units) abort();
    last = u;
    const int back = t.Utf16ToByte(line, u);
    if (back < b || back > size || t.ByteToUtf16(line, back) != u) abort();
  }
  // Columns past the end are clamped, outgoing and incoming.
  if (t.ByteToUtf16(line, size + 3) != units) abort();
  if (t.Utf16ToByte(line, units + 5) != size) abort();

  // A change's position: an offset into the text, its byte column from the
  // line's start (the mark, before it, at offset 0).
  const size_t start = t.Utf16ToOffset(line, mark ? 1 : 0);
  if (start > textSize || (mark && t.Utf16ToOffset(line, 0) != 0)) abort();
  for (int u = mark ? 1 : 0; u <= units + 2 && u <= kColumns; ++u)
    if (t.Utf16ToOffset(line, u) != start + (size_t)t.Utf16ToByte(line, u)) abort();

  if (t.ByteToIndex(line, INT_MAX) != (int)wide.size()) abort();
  if (t.Utf16ToIndex(line, INT_MAX) != (int)wide.size()) abort();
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
  // Every error's range lies within the text's lines.
  for (const ErrorStruct& e : file->m_compile.m_errors) {
    const Range r = t.ByteRangeToUtf16(e.line, e.startCol, e.endCol);
    if (r.start.line < 0 || r.start.line >= t.LineCount() || r.end.line != r.start.line) abort();
    if (r.start.character < 0 || r.end.character < r.start.character ||
        r.end.character > t.ByteToUtf16(r.end.line, INT_MAX))
      abort();
  }
  for (int line = 0; line < t.LineCount(); ++line)
    CheckLine(t, line, line < lines ? file->m_lines[line] : std::wstring(), text.size());
  if (t.Utf16ToOffset(t.LineCount(), 0) != text.size() || t.Utf16ToOffset(-1, 5) != 0) abort();

  // A change of a range the input's first bytes choose replaces exactly
  // the bytes between its two offsets in the text as the client sent it,
  // whose lone CRs stay (they are one byte in either text).
  if (size >= 4) {
    std::vector<TextDocumentContentChangeEvent> changes(1);
    changes[0].hasRange = true;
    changes[0].range.start = Position{data[0] % 8, data[1] % 16};
    changes[0].range.end = Position{data[2] % 8, data[3] % 16};
    changes[0].text = "<>";
    size_t from = t.Utf16ToOffset(data[0] % 8, data[1] % 16);
    size_t to = t.Utf16ToOffset(data[2] % 8, data[3] % 16);
    if (to < from) std::swap(from, to);
    std::string expected = file->SentText();
    expected.replace(from, to - from, "<>");
    if (ApplyContentChanges(file->SentText(), changes) != expected) abort();
  }
  return 0;
}
