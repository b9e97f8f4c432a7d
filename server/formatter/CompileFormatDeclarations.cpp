// Layout of the declarations: import, function (and virtual function), class
// and module. Each begins on a line of its own; a function, class or module
// is followed by a blank line.

#include "CompileFormat.h"

bool CompileFormat::FormatImport() {
  PushLine(0);
  Append("import");
  // The path is one word in path mode, where "/" and "." belong to it.
  if (ReadCommandNoNewLine(true) != CS_WORD) {
    m_cur = m_start;
    return false;
  }
  Append(" ");
  AppendToken(CS_WORD);
  if (CheckCommandNoNotes(0) == CS_SEMICOLON) {
    // A comment between the path and its ";" stays before the ";".
    for (;;) {
      const COMPILE_STATE code = ReadCommandNoNewLine(false);
      if (code != CS_NOTE && code != CS_MUL_NOTE && code != CS_MUL_NOTE_LINE) break;
      Append("\t");
      AppendAllNote(code, 0, true);
    }
    Append(";");
  }
  return CheckAppendLastNote(0);
}

bool CompileFormat::FormatFunc(int c, bool isVirtual) {
  // The keyword just read is still in the token buffer.
  PushLine(c);
  Append(m_token, static_cast<size_t>(m_tokenLen));
  Append(" ");
  if (isVirtual) {
    if (!AppendNext(CS_FUNCTION, c)) return false;
    Append(" ");
  }
  if (!AppendNext(CS_WORD, c) || !AppendNext(CS_LEFT_PAREN, c)) return false;
  // Parameters: names separated by "," with no blank, each with an
  // optional default value.
  if (CheckCommandNoNotes(c) == CS_RIGHT_PAREN) {
    if (!AppendNext(CS_RIGHT_PAREN, c)) return false;
  } else {
    for (;;) {
      if (!AppendNext(CS_WORD, c)) return false;
      const COMPILE_STATE next = CheckCommandNoNotes(c);
      if (next == CS_ASSIGN) {
        if (!FormatRight(c, CS_COMMA, CS_RIGHT_PAREN)) return false;
        if (m_lastCode == CS_RIGHT_PAREN) break;
        continue;
      }
      if (next != CS_COMMA && next != CS_RIGHT_PAREN) return false;
      if (!AppendNext(next, c)) return false;
      if (next == CS_RIGHT_PAREN) break;
    }
  }
  CheckAppendLastNote(c);
  if (!FormatBlock(c)) return false;
  PushLine(0);
  return true;
}

bool CompileFormat::FormatModule(int c) {
  // The keyword just read ("class" or "module") is still in the token buffer.
  PushLine(c);
  Append(m_token, static_cast<size_t>(m_tokenLen));
  Append(" ");
  if (!AppendNext(CS_WORD, c)) return false;
  if (CheckCommandNoNotes(c) == CS_EXTENDS) {
    Append(" ");
    if (!AppendNext(CS_EXTENDS, c)) return false;
    Append(" ");
    if (!AppendNext(CS_WORD, c)) return false;
  }
  if (!FormatHeadedBlock(c)) return false;
  PushLine(0);
  return true;
}
