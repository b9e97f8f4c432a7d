// Takes arbitrary bytes as a document's text and formats it as the server
// does: the edits must replace whole lines, stay inside the text and be
// applicable by a strict client, the text they give must hold the same
// tokens (a stray ";" aside, which the formatter drops), and formatting it
// must give it again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClientEdits.h"
#include "CodeFile.h"
#include "ConvertString.h"
#include "LineEnds.h"

namespace {

// The client's text after one formatting request on `text`.
std::string FormatOnce(CodeFile& file, const std::string& text) {
  file.Init(text.data(), text.size(), 1);
  std::vector<TextEdit> edits;
  file.Foramt(edits);
  std::string joined;
  for (size_t i = 0; i < edits.size(); ++i) {
    const TextEdit& e = edits[i];
    if (e.range.start.character != 0) abort();
    if (e.range.start.line != static_cast<int>(i)) abort();
    if (!e.newText.empty() && e.newText.compare(e.newText.size() - 2, 2, "\r\n") != 0) abort();
    joined += e.newText;
  }
  std::string formatted = text;
  if (!ClientEdits::Apply(formatted, edits)) abort();
  if (formatted != joined) abort();
  return formatted;
}

// The tokens of a text as the formatter reads it, every line end read as a
// line feed, comments and ";" left out, each as its code and its text, up
// to the first malformed one.
std::vector<std::string> Tokens(std::string text) {
  static Compile* compile = new Compile(nullptr);
  static CompileFormat* reader = new CompileFormat(compile);
  // Every line end as a line feed: the fallback copies lines with CR LF
  // ends, also the line break of a literal that spans lines. Once lone
  // carriage returns are line feeds, every one left begins a CR LF.
  LoneCrToLf(text);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  reader->m_text = text.data();
  reader->m_cur = text.data() + Utf8BomLength(text.data(), text.size());
  reader->m_end = text.data() + text.size();
  std::vector<std::string> tokens;
  // The word after "import" is a path, read as the formatter reads it: "/"
  // and "." are part of it.
  bool path = false;
  for (;;) {
    const COMPILE_STATE code = reader->ReadCommandNoNewLine(path);
    path = code == CS_IMPORT;
    if (code == CS_END) break;
    if (code == CS_NOTE || code == CS_MUL_NOTE || code == CS_MUL_NOTE_LINE) {
      reader->m_cur = reader->CommentEnd(reader->m_start);
      continue;
    }
    if (code == CS_SEMICOLON) continue;
    // A malformed literal runs to the end of the text, whose line end the
    // output adds; from it on the text is copied unchanged.
    if (code == CS_ERROR) {
      tokens.push_back("error");
      break;
    }
    tokens.push_back(std::to_string(code) + ":" +
                     std::string(reader->m_token, static_cast<size_t>(reader->m_tokenLen)));
  }
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CodeFile* file = new CodeFile();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string once = FormatOnce(*file, text);
  if (Tokens(once) != Tokens(text)) abort();
  if (FormatOnce(*file, once) != once) abort();
  return 0;
}
