// Text edits applied to a document's text as an LSP client applies them:
// lines end at LF, CR LF or a lone CR; a position past a line's end or past
// the last line is clamped; the edits, taken in order of their start,
// replace their ranges. For the tests and fuzz targets of formatting.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ProtocolDef.h"

namespace ClientEdits {

// Offset of a position in the text whose line starts are given.
inline size_t OffsetOf(const std::string& text, const std::vector<size_t>& starts,
                       const Position& p) {
  if (p.line < 0) return 0;
  const size_t line = static_cast<size_t>(p.line);
  if (line >= starts.size()) return text.size();
  size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
  // The line's end, before its line break.
  if (end > starts[line] && line + 1 < starts.size()) {
    --end;
    if (end > starts[line] && text[end] == '\n' && text[end - 1] == '\r') --end;
  }
  return std::min(starts[line] + static_cast<size_t>(std::max(p.character, 0)), end);
}

// The edited text; false (the text left as it was) when two edits overlap,
// which a client refuses.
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
  for (const TextEdit& e : sorted) {
    const size_t from = OffsetOf(text, starts, e.range.start);
    const size_t to = OffsetOf(text, starts, e.range.end);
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
