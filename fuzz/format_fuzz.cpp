// Takes arbitrary bytes as a document's text and formats it as the server
// does: the edits must stay inside the text, replace runs of whole lines
// (or the whole text) and be applicable by a strict client, which then holds
// the output lines each ended by the text's own first line break; the text
// must hold the same tokens (a stray ";" aside, which the formatter drops)
// and the same words in its comments, and formatting it must give no edit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClientEdits.h"
#include "CodeFile.h"
#include "ConvertString.h"
#include "LexerTables.h"
#include "LineEnds.h"

namespace {

// The text with every line end (LF, CR LF, lone CR) as a line feed.
std::string LineFeeds(std::string text) {
  LoneCrToLf(text);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// The client's text after one formatting request on `text`; `edits` gets
// the request's edits.
std::string FormatOnce(CodeFile& file, const std::string& text, std::vector<TextEdit>& edits) {
  file.Init(text.data(), text.size(), 1);
  file.Format(edits);
  // Edits start at the start of a line the document has: output past its
  // last line goes into the edit of that line.
  const int documentLines = static_cast<int>(file.m_lines.size());
  for (const TextEdit& e : edits)
    if (e.range.start.character != 0 || (documentLines > 0 && e.range.start.line >= documentLines))
      abort();
  std::string formatted = text;
  if (!ClientEdits::Apply(formatted, edits)) abort();
  // The output lines, as the formatter made them from the text it read,
  // every line break of the text the document's own.
  OutputLines lines;
  file.m_format.Format(file.m_text.data(), file.m_text.size(), file.m_lineBreak, lines);
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  std::string expected;
  for (char c : LineFeeds(joined)) {
    if (c == '\n')
      expected += file.m_lineBreak;
    else
      expected += c;
  }
  if (formatted != expected) abort();
  return formatted;
}

// The tokens of a text as the formatter reads it, every line end read as a
// line feed, comments and ";" left out, each as its code and its text, up
// to the first malformed one; `words` gets the words of the comments before
// it (what stands between blanks and line breaks).
std::vector<std::string> Tokens(std::string text, std::vector<std::string>& words) {
  static Compile* compile = new Compile(nullptr);
  static CompileFormat* reader = new CompileFormat(compile);
  // Every line end as a line feed: the output's line break is the text's
  // first, also in a literal that spans lines.
  text = LineFeeds(text);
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
      std::string word;
      for (const char* p = reader->m_start; p <= reader->m_cur; ++p) {
        if (p < reader->m_cur && !OrvaneLexer::IsBlank(*p)) {
          word += *p;
        } else if (!word.empty()) {
          words.push_back(word);
          word.clear();
        }
      }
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
  std::vector<TextEdit> edits;
  const std::string once = FormatOnce(*file, text, edits);
  std::vector<std::string> words;
  std::vector<std::string> wordsOnce;
  if (Tokens(once, wordsOnce) != Tokens(text, words)) abort();
  if (wordsOnce != words) abort();
  // Formatted: no edit.
  if (FormatOnce(*file, once, edits) != once || !edits.empty()) abort();
  return 0;
}
