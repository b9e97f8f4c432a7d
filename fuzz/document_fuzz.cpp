// Takes arbitrary bytes as a document's text, as the client sends it: every
// line must be split, every diagnostic converted to UTF-16 units, and each
// converted column must lie within its line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CodeFile.h"
#include "PositionEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CodeFile* file = new CodeFile();
  file->Init(reinterpret_cast<const char*>(data), size, 1);
  const std::string& text = file->m_text;
  if (text.size() != size) abort();
  if (text.find('\r') != std::string::npos) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) abort();
  }
  PositionEncoding::LineTable lines(text.data(), text.size());
  for (const ErrorStruct& e : file->m_compile.m_errors) {
    int start = lines.ToUtf16(e.line, e.startCol);
    int end = lines.ToUtf16(e.line, e.endCol);
    int length = lines.ToUtf16(e.line, 1 << 30);  // the whole line
    if (start < 0 || end < 0 || start > length || end > length) abort();
  }
  for (const std::wstring& line : file->m_lines) {
    int units = 0;
    for (wchar_t c : line) units += (unsigned)c >= 0x10000 ? 2 : 1;
    if (PositionEncoding::Utf16ToCodePointIndex(line, units + 5) != (int)line.size()) abort();
  }
  return 0;
}
