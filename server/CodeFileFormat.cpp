// The edits of "textDocument/formatting": the formatter's output lines, each
// ended by the document's own line break, set against the document's lines;
// only the runs of lines that change are replaced, none reaching past the
// end of the text.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "CodeFile.h"

namespace {

// The start of each line of a text whose lines end in LF (or CR LF), and
// the end of the text after the last: line i is [starts[i], starts[i + 1]),
// its line break included. A text that ends in a line break has no empty
// line after it; an empty text has no line.
std::vector<size_t> LineStarts(const std::string& text) {
  std::vector<size_t> starts{0};
  for (const char* p = text.data(); p < text.data() + text.size(); ++p) {
    p = static_cast<const char*>(memchr(p, '\n', text.data() + text.size() - p));
    if (!p) break;
    starts.push_back(static_cast<size_t>(p - text.data()) + 1);
  }
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;
}

std::string_view Line(const std::string& text, const std::vector<size_t>& starts, size_t i) {
  return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
}

}  // namespace

void CodeFile::Foramt(std::vector<TextEdit>& edits) {
  m_format.Format(m_text.data(), m_text.size(), edits);
  // The text the client is to hold. A string literal that spans lines
  // holds line breaks of the text in its output line: they become the
  // document's line break as well, or the next format would find another
  // line break first (a lone CR in a literal is read as a line feed).
  const size_t breakLen = strlen(m_lineBreak);
  size_t size = 0;
  for (const TextEdit& e : edits) size += e.newText.size() + breakLen;
  std::string next;
  next.reserve(size);
  for (const TextEdit& e : edits) {
    const std::string& line = e.newText;
    size_t from = 0;
    for (size_t lf = line.find('\n'); lf != std::string::npos; lf = line.find('\n', from)) {
      const size_t cr = lf > from && line[lf - 1] == '\r' ? 1 : 0;
      next.append(line, from, lf - cr - from);
      next += m_lineBreak;
      from = lf + 1;
    }
    next.append(line, from, std::string::npos);
    next += m_lineBreak;
  }
  edits.clear();
  const Position end = m_lineTable.End();

  // A lone CR ends a line for some clients and not for others (Neovim
  // reads a text of lone CRs as one line holding them), so they would
  // place the edits of lines on different text. The start of the text and
  // its end are the same for all of them (a client clamps a line it does
  // not have to its own last line): one edit replaces the whole text.
  if (!m_sentText.empty()) {
    if (next != m_sentText) {
      edits.emplace_back();
      edits.back().range.end = end;
      edits.back().newText.swap(next);
    }
    return;
  }

  // Line i of the output stands for line i of the document. An output line
  // holding a line break of its own (a string literal that spans lines)
  // counts as the lines the client will see.
  const std::vector<size_t> oldStarts = LineStarts(m_text);
  const std::vector<size_t> newStarts = LineStarts(next);
  const size_t oldLines = oldStarts.size() - 1;
  const size_t newLines = newStarts.size() - 1;
  const size_t lines = std::max(oldLines, newLines);
  // Output past the document's last line goes into the edit of that line,
  // so that no edit starts after it: that line then counts as changed.
  const bool grows = newLines > oldLines;
  auto changed = [&](size_t i) {
    return i >= oldLines || i >= newLines || (grows && i + 1 == oldLines) ||
           Line(m_text, oldStarts, i) != Line(next, newStarts, i);
  };
  for (size_t i = 0; i < lines;) {
    if (!changed(i)) {
      ++i;
      continue;
    }
    const size_t first = i;
    while (i < lines && changed(i)) ++i;
    // Lines from `first` up to `i` change: the output's lines there (none
    // past its last) replace them. A run that reaches the document's last
    // line ends at the end of the text and also takes any output beyond.
    TextEdit edit;
    edit.range.start = {static_cast<int>(first), 0};
    edit.range.end = i < oldLines ? Position{static_cast<int>(i), 0} : end;
    const size_t from = newStarts[std::min(first, newLines)];
    edit.newText.assign(next, from, newStarts[std::min(i, newLines)] - from);
    edits.push_back(std::move(edit));
  }
}
