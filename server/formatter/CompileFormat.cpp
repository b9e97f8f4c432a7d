// The formatter object and the top level of a document: imports, functions,
// classes, modules, top-level statements and comments; the first token that
// fits no rule hands the rest of the text to the fallback.

#include "CompileFormat.h"

#include <cstring>

#include "ConvertString.h"
#include "LineEnds.h"

CompileFormat::CompileFormat(Compile* compile) : m_token(compile->m_token), m_compile(compile) {}

void CompileFormat::Format(const char* text, size_t len, const char* lineBreak,
                           OutputLines& output) {
  output.clear();
  // About one output line per input line and one more per brace, which
  // goes to a line of its own: room for them at once spares the vector's
  // copies as it grows, which on a large text (a vector of tens of
  // megabytes, mapped anew each time) cost more than the layout.
  size_t lines = 0;
  ForEachLine(text, len, 0, false, [&](const LineSpan&) { ++lines; });
  size_t braces = 0;
  for (const char* p = text; p < text + len; ++p) braces += *p == '{' || *p == '}';
  output.reserve(lines + braces + lines / 4 + 16);
  m_lines = &output;
  m_tokenLen = 0;
  m_reportNewLine = true;
  m_gap = 0;
  m_lineBreakLen = static_cast<int>(strlen(lineBreak));
  m_lastCode = CS_NONE;
  m_lineClosed = false;
  m_afterWord = false;
  m_openNoteLines = 0;
  m_compile->m_depth = 0;
  m_text = text;
  m_cur = text + Utf8BomLength(text, len);
  m_end = text + len;
  m_start = m_cur;

  while (m_cur < m_end) {
    const COMPILE_STATE code = ReadCommand(false);
    m_token[m_tokenLen] = '\0';
    bool ok = true;
    bool statement = false;
    switch (code) {
      case CS_END:
      case CS_SEMICOLON:
      case CS_NEW_LINE:
        break;
      case CS_IMPORT:
        ok = FormatImport();
        // An import block is followed by one blank line.
        if (ok && PeekStatement(0) != CS_IMPORT) PushLine(0);
        break;
      case CS_FUNCTION:
      case CS_VIRTUAL:
        ok = FormatFunc(0, code == CS_VIRTUAL);
        break;
      case CS_CLASS:
      case CS_MODULE:
        ok = FormatModule(0);
        break;
      case CS_VAR:
      case CS_CONST:
        PushLine(0);
        AppendToken(code);
        Append(" ");
        statement = true;
        break;
      case CS_WORD:
        // Appended to the current line: a blank line left by the statement
        // group or function before takes it.
        if (m_lines->empty()) PushLine(0);
        if (!HasPlace(code)) {
          m_cur = m_start;
          ok = false;
          break;
        }
        AppendToken(code);
        statement = true;
        break;
      case CS_LOGGER:
        PushLine(0);
        AppendToken(code);
        break;
      case CS_NOTE:
        PushLine(0);
        AppendNote();
        break;
      case CS_MUL_NOTE:
        PushLine(0);
        AppendNotesMulLine(0);
        break;
      case CS_MUL_NOTE_LINE:
        PushLine(0);
        AppendMulNote();
        break;
      default:
        m_cur = m_start;
        ok = false;
        break;
    }
    if (ok && statement) {
      ok = FormatRight(0, CS_SEMICOLON, CS_NONE);
      if (ok) {
        CheckAppendLastNote(0);
        // Statements that begin alike stay together; the group is followed
        // by a blank line.
        if (PeekStatement(0) != code) PushLine(0);
      }
    }
    if (!ok) {
      FormatError();
      break;
    }
  }
  if (m_openNoteLines > 0 && output.size() > m_openNoteLines) output.resize(m_openNoteLines);
  // The byte-order mark is dropped. A token that begins with the bytes of
  // one (U+FEFF in a word) keeps a mark before it, or the next read would
  // take its first character for the mark.
  if (!output.empty()) {
    std::string& first = output.front();
    if (Utf8BomLength(first.data(), first.size()) > 0) first.insert(0, "\xEF\xBB\xBF");
  }
}
