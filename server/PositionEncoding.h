// Conversions between the positions the client speaks (UTF-16 code units of
// a line) and the columns the server keeps inside (byte columns of the
// analyzer, code-point indexes into a document's wide lines).  Every
// conversion at the protocol boundary goes through this module and nowhere
// else.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace PositionEncoding {

// UTF-16 units of the first byteCol bytes of a UTF-8 line.  A byte that
// starts no valid sequence counts one unit; a character outside the BMP
// counts two; a column inside a character counts that whole character.
// Negative columns give 0, columns past the end give the line's length.
int ByteColumnToUtf16(const char* line, size_t lineLen, int byteCol);

// Code-point index into a wide line for a client's UTF-16 column, clamped to
// the line (a column inside a surrogate pair counts the whole character).
int Utf16ToCodePointIndex(const std::wstring& line, int utf16Col);

// The lines of a text as the analyzer counts them: every line feed ends a
// line; a carriage return just before the line feed is not part of the line;
// a byte-order mark at the start (text longer than two bytes) is not part of
// the first line.  Holds offsets only; the text must outlive the table.
class LineTable {
 public:
  LineTable(const char* text, size_t len);

  // Number of lines (a text ending in a line feed has an empty last line).
  int LineCount() const { return (int)m_starts.size(); }

  // UTF-16 column of a byte column on a line; a line outside the text is
  // taken as empty.
  int ToUtf16(int line, int byteCol) const;

 private:
  const char* m_text;
  std::vector<size_t> m_starts;  // first byte of each line
  std::vector<size_t> m_ends;    // one past its last byte (line end excluded)
};

}  // namespace PositionEncoding
