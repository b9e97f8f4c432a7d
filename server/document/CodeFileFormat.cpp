// The edits of "textDocument/formatting": the formatter's output lines, each
// ended by the document's own line break, set against the document's lines;
// one edit for each hunk of a line diff between them, so that no edit
// replaces a line the diff keeps, and none reaching past the end of the
// text.

#include <cstring>
#include <string_view>

#include "CodeFile.h"
#include "LineDiff.h"
#include "LineEnds.h"

namespace {

// The start of each line of a text whose lines end in LF (or CR LF), and
// the end of the text after the last: line i is [starts[i], starts[i + 1]),
// its line break included. A text that ends in a line break has no empty
// line after it; an empty text has no line.
std::vector<size_t> LineStarts(const std::string& text) {
  std::vector<size_t> starts{0};
  ForEachLine(text.data(), text.size(), 0, false,
              [&](const LineSpan& line) { starts.push_back(line.next); });
  return starts;
}

// The lines of a text by their starts, each with its line break.
std::vector<std::string_view> Lines(const std::string& text, const std::vector<size_t>& starts) {
  std::vector<std::string_view> lines;
  lines.reserve(starts.size() - 1);
  for (size_t i = 0; i + 1 < starts.size(); ++i)
    lines.push_back(std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]));
  return lines;
}

}  // namespace

void CodeFile::Format(std::vector<TextEdit>& edits) {
  OutputLines lines;
  m_format.Format(m_text.data(), m_text.size(), m_lineBreak, lines);
  // The text the client is to hold. A string literal that spans lines
  // holds line breaks of the text in its output line: they become the
  // document's line break as well, or the next format would find another
  // line break first (a lone CR in a literal is read as a line feed).
  const size_t breakLen = strlen(m_lineBreak);
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + breakLen;
  std::string next;
  next.reserve(size);
  for (const std::string& line : lines) {
    ForEachLine(line.data(), line.size(), 0, true, [&](const LineSpan& l) {
      next.append(line, l.start, l.end - l.start);
      next += m_lineBreak;
    });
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

  // The document's lines against the output's, each with its line break,
  // so that a line whose break alone changes is replaced. An output line
  // holding a line break of its own (a string literal that spans lines)
  // counts as the lines the client will see.
  const std::vector<size_t> oldStarts = LineStarts(m_text);
  const std::vector<size_t> newStarts = LineStarts(next);
  const size_t oldLines = oldStarts.size() - 1;
  std::vector<std::string_view> oldText = Lines(m_text, oldStarts);
  std::vector<std::string_view> newText = Lines(next, newStarts);
  std::vector<LineDiff::Hunk> hunks = LineDiff::Hunks(oldText, newText);
  // Output past the document's last line goes into the edit of that line,
  // so that no edit starts after it. When the diff keeps the last line and
  // puts output after it, that line is diffed again as one that may face
  // only the output's last line: two more line feeds, which no other line
  // holds, set both apart (the output's only when they are equal).
  if (!hunks.empty() && oldLines > 0 && hunks.back().oldStart == oldLines) {
    const std::string oldLast = std::string(oldText.back()) + "\n\n";
    const std::string newLast = std::string(newText.back()) + "\n\n";
    if (newText.back() == oldText.back()) newText.back() = newLast;
    oldText.back() = oldLast;
    hunks = LineDiff::Hunks(oldText, newText);
  }
  for (const LineDiff::Hunk& h : hunks) {
    // The hunk's output lines replace its lines of the document; one that
    // reaches the document's last line ends at the end of the text.
    const size_t oldEnd = h.oldStart + h.oldCount;
    TextEdit edit;
    edit.range.start = {static_cast<int>(h.oldStart), 0};
    edit.range.end = oldEnd < oldLines ? Position{static_cast<int>(oldEnd), 0} : end;
    const size_t from = newStarts[h.newStart];
    edit.newText.assign(next, from, newStarts[h.newStart + h.newCount] - from);
    edits.push_back(std::move(edit));
  }
}
