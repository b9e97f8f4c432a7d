// The edits of "textDocument/formatting": whole-line replacements of the
// document by the formatter's output lines, none reaching past the end of
// the text.

#include "CodeFile.h"

namespace {

bool After(const Position& a, const Position& b) {
  return a.line != b.line ? a.line > b.line : a.character > b.character;
}

}  // namespace

void CodeFile::Foramt(std::vector<TextEdit>& edits) {
  m_format.Format(m_text.data(), m_text.size(), edits);
  const int n = static_cast<int>(edits.size());
  // The document's lines as the client counts them, none after a final
  // line break.
  const int lines = static_cast<int>(m_lines.size());
  const Position end = m_lineTable.End();
  // Output lines beyond the document's last line would be edits past the
  // end of the text, which clients refuse or misplace (Neovim drops text):
  // they go into the edit of that last line, which then reaches to the end.
  const int last = lines > 0 ? lines - 1 : 0;
  if (n > lines) {
    size_t size = 0;
    for (int i = last; i < n; ++i) size += edits[i].newText.size() + 2;
    std::string& merged = edits[last].newText;
    merged.reserve(size);
    merged += "\r\n";
    for (int i = last + 1; i < n; ++i) {
      merged += edits[i].newText;
      merged += "\r\n";
    }
    edits.resize(static_cast<size_t>(last) + 1);
    edits[last].range.start = {last, 0};
    edits[last].range.end = end;
  }
  const int whole = n > lines ? last : n;  // edits of one line each
  for (int i = 0; i < whole; ++i) {
    edits[i].newText += "\r\n";
    edits[i].range.start = {i, 0};
    edits[i].range.end = {i + 1, 0};
  }
  if (n < lines) {
    TextEdit rest;
    rest.range.start = {n, 0};
    rest.range.end = {lines, 0};
    edits.push_back(rest);
  }
  // The last line of a text without a final line break ends at the end of
  // the text, not at the start of a line after it.
  if (!edits.empty() && After(edits.back().range.end, end)) edits.back().range.end = end;
}
