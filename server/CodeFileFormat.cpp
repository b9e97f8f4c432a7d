// The edits of "textDocument/formatting": whole-line replacements of the
// document by the formatter's output lines.

#include "CodeFile.h"

void CodeFile::Foramt(std::vector<TextEdit>& edits) {
  m_format.Format(m_text.data(), m_text.size(), edits);
  const int n = static_cast<int>(edits.size());
  for (int i = 0; i < n; ++i) {
    edits[i].newText += "\r\n";
    edits[i].range.start = {i, 0};
    edits[i].range.end = {i + 1, 0};
  }
  // The document's lines as the client counts them, none after a final
  // line break.
  const int lines = static_cast<int>(m_lines.size());
  if (n < lines) {
    TextEdit rest;
    rest.range.start = {n, 0};
    rest.range.end = {lines, 0};
    edits.push_back(rest);
  }
}
