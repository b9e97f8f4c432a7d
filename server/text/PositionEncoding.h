// The one position model of a document: its lines and the three ways a
// place in a line is counted.
//
//   UTF-16 units  the client's "character" (the protocol's default position
//                 encoding); every position received or sent is in these.
//   index         a code-point index into the line's wide form
//                 (CodeFile::m_lines), which the word-under-the-cursor code
//                 reads.
//   byte column   the analyzer's columns: bytes of the UTF-8 line from its
//                 start, a tab counting one (ErrorStruct, the name ranges of
//                 the symbol model).
//
// Lines are the analyzer's and the client's: a line feed ends one, a carriage
// return just before it is no part of the line (ForEachLine, LineEnds.h;
// a document's lone CRs are
// read as line feeds before its text comes here, CodeFile::Init). A text that
// begins with the UTF-8 byte-order mark keeps it on line 0 as one UTF-16 unit
// and index 0, as the client and m_lines count it; the analyzer's byte
// columns begin after it, so the mark has no byte column of its own.
//
// Within a line:
//   - a byte that starts no valid UTF-8 sequence counts one UTF-16 unit; a
//     character outside the BMP counts two units and one index;
//   - a line that is not valid UTF-8 has an empty wide form, so every index
//     on it is 0;
//   - a column inside a character (a byte column inside its sequence, a
//     UTF-16 column between the two units of a surrogate pair) stands for the
//     end of that character;
//   - every column past the end of the line, and every negative one, is
//     clamped to the line. A line outside the text is taken as empty.
//
// Every conversion at the protocol boundary goes through this module and
// nowhere else. For example, on the line «é😀x» (bytes c3 a9 f0 9f 98 80 78):
//   byte 0 2 6 7  <->  UTF-16 0 1 3 4  <->  index 0 1 2 3.
//
// Use: each document's table is its CodeFile::m_lineTable. A request's
// position (line, character) goes through Utf16ToIndex to read m_lines, or
// Utf16ToByte to meet the analyzer's columns; a range the analyzer recorded
// (an error, a declared name) goes out through ByteRangeToUtf16 of the table
// of the document it lies in, the one asked about or an imported one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ProtocolDef.h"

namespace PositionEncoding {

class LineTable {
 public:
  // An empty text: one empty line.
  LineTable() = default;
  // The lines of `len` bytes at `text`. Holds offsets only: the text must
  // stay as it is while the table is used (a CodeFile rebuilds its table
  // whenever it takes a new text).
  LineTable(const char* text, size_t len);
  // Takes a new text as the constructor does, reusing the storage of the
  // lines (a document's table follows every change of its text).
  void Reset(const char* text, size_t len);

  // Lines of the text; one more than its line feeds (a text ending in a line
  // feed has an empty last line).
  int LineCount() const { return (int)m_lines.size(); }
  // Whether the text begins with the byte-order mark.
  bool HasByteOrderMark() const { return m_mark; }
  // The end of the text in the client's units: the end of its last line
  // (after a final line break, the start of the empty line that follows).
  Position End() const;

  // Outgoing: the client's column of an analyzer byte column.
  int ByteToUtf16(int line, int byteCol) const;
  // The client's range of the byte columns startCol..endCol on one line (an
  // error's or a declared name's range), placed within the text as an
  // editor shows it, whose last line is ended by a final line break: a
  // column past the end of its line stands at that end, and a line past the
  // last line (the empty one after a final line break too) at the end of the
  // last line. So the analyzer's errors at the end of the text, one column
  // past it, stand where the text ends.
  Range ByteRangeToUtf16(int line, int startCol, int endCol) const;
  // Incoming: the byte column of a client's column.
  int Utf16ToByte(int line, int utf16Col) const;
  // Incoming: the offset into the text of a client's position (a change's
  // range): a column past the end of its line stands for the line's end, a
  // line after the last for the end of the text, one before the first for
  // its start. Column 0 of line 0 lies before the byte-order mark.
  size_t Utf16ToOffset(int line, int utf16Col) const;
  // Incoming: the index into the wide line of a client's column.
  int Utf16ToIndex(int line, int utf16Col) const;
  // The client's column of an index into the wide line.
  int IndexToUtf16(int line, int index) const;
  // Between indexes into the wide line and byte columns.
  int IndexToByte(int line, int index) const;
  int ByteToIndex(int line, int byteCol) const;

  // The wide form of a line, one code point per element (with the mark at
  // index 0 of line 0 when the text has it); empty when the line is not
  // valid UTF-8 or lies outside the text. CodeFile::m_lines holds these.
  std::wstring WideLine(int line) const;

 private:
  struct Line {
    size_t start = 0;   // first byte of the line
    size_t end = 0;     // one past its last byte, line end excluded
    bool ascii = true;  // ASCII only: the counts differ by the mark at most
    bool valid = true;  // valid UTF-8: its wide form holds its characters
  };
  // A place on a line in all three counts.
  struct Place {
    int utf16 = 0;
    int index = 0;
    int byte = 0;
  };
  enum Count { kUtf16, kIndex, kByte };
  // The place where the given count reaches `target` on a line (the end of
  // the character it falls in), clamped to the line.
  Place Walk(int line, Count count, int target) const;
  // The units of the mark on this line: 1 on line 0 of a text with the mark.
  int MarkUnits(int line) const { return line == 0 && m_mark ? 1 : 0; }

  const char* m_text = "";
  bool m_mark = false;
  std::vector<Line> m_lines = std::vector<Line>(1);
};

}  // namespace PositionEncoding
