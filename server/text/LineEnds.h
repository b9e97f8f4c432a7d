// Line ends as the client counts them: LF, CRLF and a lone CR each end a
// line.  The analyzer knows only LF (and CRLF), so a document's text has its
// lone CRs read as line feeds before it is analysed or split into lines
// (ForEachLine); one byte for one, so every byte column stays where it was.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// Replaces every CR that is not followed by LF with LF, in place.
void LoneCrToLf(std::string& text);

// Whether a CR that is not followed by LF ends a line of the text.
bool HasLoneCr(const std::string& text);

// The line break a text writes its lines with: the first one in it, "\n",
// "\r\n" or a lone "\r"; "\r\n" when it has none.
const char* FirstLineBreak(const char* text, size_t len);

// One line of a text: its bytes [start, end), then its line break up to
// `next` ("\n" or "\r\n"; none after the last line, where next == end).
struct LineSpan {
  size_t start;
  size_t end;
  size_t next;
};

// Gives `visit` each line of the `len` bytes at `text` from offset `from`,
// in order. This is where a line ends wherever the server splits a text: at
// a line feed, a CR just before it being part of the line break; the last
// line ends with the text. A document's lone CRs are read as line feeds
// before it is split (LoneCrToLf); a CR still alone is a byte of its line.
// The empty line after a final line break (the only line of an empty text)
// is visited only with `emptyLast`: a position can stand on it, but it
// holds nothing to show or compare.
template <class Visit>
void ForEachLine(const char* text, size_t len, size_t from, bool emptyLast, Visit&& visit) {
  for (;;) {
    if (from == len && !emptyLast) return;
    const void* lf = memchr(text + from, '\n', len - from);
    if (!lf) {
      visit(LineSpan{from, len, len});
      return;
    }
    const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - text);
    visit(LineSpan{from, at > from && text[at - 1] == '\r' ? at - 1 : at, at + 1});
    from = at + 1;
  }
}

// Whether the text's last line, counted from its start, is the empty one
// that ForEachLine visits only with `emptyLast`.
inline bool HasEmptyLastLine(const char* text, size_t len) {
  return len == 0 || text[len - 1] == '\n';
}
