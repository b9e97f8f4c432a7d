#include "CodeFile.h"

#include <utility>

#include "CodeFileQuery.h"
#include "LineEnds.h"

namespace {

// The analyzer knows a document only as an opaque pointer; its two
// questions are answered by the document itself.
class CodeFileAnswers final : public ICodeFileQuery {
 public:
  CodeFileAnswers() { RegisterCodeFileQuery(this); }
  int GetAddImportLine(CodeFile* file) override { return file->GetAddImportLine(); }
  bool FindImport(CodeFile* file, std::string name) override { return file->FindImport(name); }
};

CodeFileAnswers g_codeFileAnswers;

}  // namespace

CodeFile::CodeFile() : m_compile(this), m_format(&m_compile) {}

void CodeFile::Init(const char* text, size_t len, int version) {
  Init(std::string(text, len), version);
}

void CodeFile::Init(std::string text, int version) {
  m_importPaths.clear();
  if (version < m_version) return;

  // A lone CR ends a line for the client; the analyzer knows only LF and
  // CRLF, so it is read as LF (byte for byte, so every column stays).
  m_text = std::move(text);
  m_lineBreak = FirstLineBreak(m_text.data(), m_text.size());
  m_sentText.clear();
  if (HasLoneCr(m_text)) {
    m_sentText = m_text;
    LoneCrToLf(m_text);
  }

  // The lines are those of the position model; a text that ends in a line
  // end has no empty line after it, and an empty text has none.
  m_lineTable.Reset(m_text.data(), m_text.size());
  int count = m_lineTable.LineCount();
  if (HasEmptyLastLine(m_text.data(), m_text.size())) --count;
  m_lines.Reset(&m_lineTable, count);

  m_compile.Init(m_text.data(), m_text.size());
}

int CodeFile::GetAddImportLine() {
  if (m_compile.m_imports.empty()) return 0;
  return m_compile.m_imports.back().line + 1;
}

bool CodeFile::FindImport(std::string name) {
  for (const ImportStruct& imp : m_compile.m_imports)
    if (imp.name == name) return true;
  return false;
}
