// Text edits applied to a document's text as a strict LSP client applies
// them: lines end at LF, CR LF or a lone CR; a position's character counts
// UTF-16 units of its line (a byte that starts no valid UTF-8 sequence
// counts one); the edits, taken in order of their start, replace their
// ranges. A client such as Neovim misplaces edits that reach past the end
// of the text or that start at one position, so these are refused. For the
// tests and fuzz targets of formatting.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ConvertString.h"
#include "ProtocolDef.h"

namespace ClientEdits {

// Offset of a position in the text whose line starts are given; false when
// the position lies after the end of the text. A character past the end of
// a line that is not the last stands for the line's end.
inline bool OffsetOf(const std::string& text, const std::vector<size_t>& starts, const Position& p,
                     size_t& offset) {
  if (p.line < 0 || p.character < 0) return false;
  const size_t line = static_cast<size_t>(p.line);
  if (line >= starts.size()) return false;
  const bool last = line + 1 == starts.size();
  size_t end = last ? text.size() : starts[line + 1];
  // The line's end, before its line break.
  if (!last && end > starts[line]) {
    --end;
    if (end > starts[line] && text[end] == '\n' && text[end - 1] == '\r') --end;
  }
  size_t at = starts[line];
  int units = 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
  while (units < p.character && at < end) {
    size_t length = 1;
    if (isLegalUTF8Sequence(bytes + at, bytes + end))
      length = static_cast<size_t>(trailingBytesForUTF8[bytes[at]]) + 1;
    at += length;
    units += length == 4 ? 2 : 1;
  }
  if (units < p.character && last) return false;
  offset = at;
  return true;
}

// The edited text; false (the text left as it was) when two edits overlap or
// start at one position, or a range reaches past the end of the text.
inline bool Apply(std::string& text, const std::vector<TextEdit>& edits) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') starts.push_back(i + 1);
  }
  std::vector<TextEdit> sorted = edits;
  std::stable_sort(sorted.begin(), sorted.end(), [](const TextEdit& a, const TextEdit& b) {
    const Position& x = a.range.start;
    const Position& y = b.range.start;
    return x.line != y.line ? x.line < y.line : x.character < y.character;
  });
  std::string out;
  size_t last = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const TextEdit& e = sorted[i];
    size_t from = 0;
    size_t to = 0;
    if (!OffsetOf(text, starts, e.range.start, from) || !OffsetOf(text, starts, e.range.end, to))
      return false;
    if (i > 0 && e.range.start.line == sorted[i - 1].range.start.line &&
        e.range.start.character == sorted[i - 1].range.start.character)
      return false;
    if (from < last || to < from) return false;
    out.append(text, last, from - last);
    out += e.newText;
    last = to;
  }
  out.append(text, last, std::string::npos);
  text.swap(out);
  return true;
}

}  // namespace ClientEdits
