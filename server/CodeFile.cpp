#include "CodeFile.h"

#include "CodeFileQuery.h"
#include "ConvertString.h"
#include "LineEnds.h"

namespace {

// Wide form of one line.  The converter reads a NUL-terminated text, so a
// line holding NUL bytes is converted piece by piece; a line that is not
// valid UTF-8 becomes empty, as the converter makes it.
std::wstring LineToWide(const std::string& bytes) {
  if (bytes.find('\0') == std::string::npos) return Utf8ToWStr(bytes.c_str());
  std::wstring wide;
  size_t start = 0;
  for (;;) {
    size_t nul = bytes.find('\0', start);
    std::string piece =
        bytes.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
    if (!piece.empty()) {
      std::wstring w = Utf8ToWStr(piece.c_str());
      if (w.empty()) return std::wstring();
      wide += w;
    }
    if (nul == std::string::npos) break;
    wide += L'\0';
    start = nul + 1;
  }
  return wide;
}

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
  m_importPaths.clear();
  if (version < m_version) return;
  m_lines.clear();

  // A lone CR ends a line for the client; the analyzer knows only LF and
  // CRLF, so it is read as LF (byte for byte, so every column stays).
  m_text.assign(text, len);
  LoneCrToLf(m_text);

  std::string line;
  for (size_t i = 0; i < len; ++i) {
    char c = m_text[i];
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      m_lines.push_back(LineToWide(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) m_lines.push_back(LineToWide(line));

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
