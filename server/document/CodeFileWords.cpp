// The document's questions about the text around a position; the scans
// themselves are WordAtCursor's.
#include "CodeFile.h"
#include "ConvertString.h"
#include "PositionEncoding.h"

Position CodeFile::CodePointPosition(const Position& utf16) const {
  Position pos = utf16;
  if (pos.line >= 0 && pos.line < (int)m_lines.size())
    pos.character = m_lineTable.Utf16ToIndex(pos.line, pos.character);
  return pos;
}

std::wstring_view CodeFile::ScanLine(const Position& pos, int& cursor) const {
  cursor = pos.character;
  // `cursor` is already set here, so callers can hand it to the scans along with the empty line.
  if (pos.line < 0 || pos.line >= (int)m_lines.size()) return std::wstring_view();
  std::wstring_view line = m_lines[pos.line];
  if (pos.line == 0 && !line.empty() && line[0] == 0xFEFF &&
      Utf8BomLength(m_text.data(), m_text.size()) > 0) {
    line.remove_prefix(1);
    // The columns before and after the mark, 0 and 1, both become 0, so the cursor never goes
    // negative through this step.
    if (cursor > 0) --cursor;
  }
  return line;
}

std::string CodeFile::GetPositionWord(Position& pos, WORD_TYPE& type) {
  int cursor;
  std::wstring_view line = ScanLine(pos, cursor);
  return WordAtCursor::Word(line, cursor, type);
}

std::string CodeFile::GetString(Position& pos, int n) {
  int cursor;
  std::wstring_view line = ScanLine(pos, cursor);
  return WordAtCursor::Before(line, cursor, n);
}

std::string CodeFile::GetFrontString(Position& pos) {
  int cursor;
  std::wstring_view line = ScanLine(pos, cursor);
  return WordAtCursor::Expression(line, cursor);
}

WordAtCursor::DottedText CodeFile::GetDottedText(Position& pos) {
  int cursor;
  std::wstring_view line = ScanLine(pos, cursor);
  return WordAtCursor::DottedExpression(line, cursor);
}

std::string CodeFile::GetModuleName(Position& pos) {
  int cursor;
  std::wstring_view line = ScanLine(pos, cursor);
  return WordAtCursor::ModuleName(line, cursor);
}

Position CodeFile::GetNameStart(Position& pos) {
  int cursor;
  std::wstring_view line = ScanLine(pos, cursor);
  // The scan line may leave out the byte-order mark in front.
  Position start = pos;
  // `pos.character - cursor` is what ScanLine took off: 1 past a byte-order mark, otherwise 0.
  // With the mark followed by "foo" and the position at 4, the cursor is 3 and the name starts at
  // 0 in the scan line, giving 4 - 3 + 0 = 1.
  start.character = pos.character - cursor + WordAtCursor::NameStart(line, cursor);
  return start;
}
