// Layout of blocks and statements: the statements of a "{" block one level
// deeper than its owner, with "{" and "}" on lines of their own at the
// owner's level; control statements with their conditions, bodies and
// blank lines after them.

#include "CompileFormat.h"

bool CompileFormat::FormatBrace(int c) {
  Compile::DepthGuard depth(*m_compile);
  if (depth.TooDeep()) return false;
  while (m_cur < m_end) {
    const COMPILE_STATE code = ReadCommandNoNewLine(false);
    bool ok = true;
    switch (code) {
      case CS_END:
      case CS_SEMICOLON:
      case CS_NEW_LINE:
        break;
      case CS_FUNCTION:
      case CS_VIRTUAL:
        ok = FormatFunc(c, code == CS_VIRTUAL);
        break;
      case CS_CLASS:
        ok = FormatModule(c);
        break;
      case CS_NOTE:
      case CS_MUL_NOTE:
      case CS_MUL_NOTE_LINE:
        PushLine(c);
        AppendAllNote(code, c, false);
        break;
      case CS_VAR:
      case CS_CONST:
      case CS_PRINT:
      case CS_RETURN:
      case CS_NEW:
        PushLine(c);
        AppendToken(code);
        Append(" ");
        ok = FormatSimpleStatement(c);
        break;
      case CS_WORD:
        PushLine(c);
        AppendToken(code);
        ok = FormatSimpleStatement(c);
        break;
      case CS_RIGHT_BRACE:
        // A blank line just before is taken: none stands before a "}".
        PushLine(c - 1, true);
        Append("}");
        return CheckAppendLastNote(c - 1);
      case CS_SWITCH:
        ok = FormatSwitch(c);
        if (ok) PushLine(0, true);
        break;
      case CS_CASE:
        ok = FormatCase(c);
        break;
      case CS_DEFAULT:
        ok = FormatDefault(c);
        break;
      case CS_IF:
        ok = FormatIfElse(c, false);
        if (ok) PushLine(0);
        break;
      case CS_TRY:
        ok = FormatTryCatch(c);
        if (ok) PushLine(0);
        break;
      case CS_WHILE:
        ok = FormatWhile(c);
        break;
      case CS_DO:
        ok = FormatDoWhile(c);
        break;
      case CS_FOR:
        ok = FormatFor(c);
        break;
      case CS_FOREACH:
        ok = FormatForEach(c);
        break;
      default:
        m_cur = m_start;
        return false;
    }
    if (!ok) return false;
  }
  return false;  // the text ended inside the block
}

bool CompileFormat::FormatSimpleStatement(int c) {
  if (!FormatRight(c, CS_SEMICOLON, CS_NONE)) return false;
  CheckAppendLastNote(c);
  const COMPILE_STATE next = PeekStatement(c);
  if (next == CS_FUNCTION || next == CS_VIRTUAL || next == CS_MODULE || next == CS_CLASS)
    PushLine(0);
  return true;
}

bool CompileFormat::FormatBlock(int c) {
  if (CheckCommandNoNotes(c) != CS_LEFT_BRACE) return false;
  PushLine(c);
  if (!AppendNext(CS_LEFT_BRACE, c)) return false;
  return FormatBrace(c + 1);
}

bool CompileFormat::FormatHeadedBlock(int c) {
  const char* header = m_cur;
  m_reportNewLine = true;
  if (ReadCommand(false) == CS_LEFT_BRACE) {
    // «class A { // note»: the comment stays on the line of the header.
    CheckAppendLastNote(c);
    PushLine(c);
    Append("{");
    return FormatBrace(c + 1);
  }
  // Comments or line breaks before the "{": a comment on the header's line
  // stays there, as above, and the others go before the "{".
  m_cur = header;
  CheckAppendLastNote(c);
  return FormatBlock(c);
}

bool CompileFormat::FormatBody(int c) {
  if (CheckCommandNoNotes(c) == CS_LEFT_BRACE) return FormatBlock(c);
  PushLine(c + 1);
  return FormatExpres(c + 1, CS_SEMICOLON, CS_NONE);
}

// An if with its else branches. «else if» goes round the loop on the line
// of its "else", so a chain of any length takes no deeper stack.
bool CompileFormat::FormatIfElse(int c, bool afterElse) {
  if (!afterElse) {
    PushLine(c);
    Append("if");
  }
  for (;;) {
    Append(" ");
    if (!AppendNext(CS_LEFT_PAREN, c) || !FormatRight(c, CS_RIGHT_PAREN, CS_NONE)) return false;
    CheckAppendLastNote(c);
    if (!FormatBody(c)) return false;
    if (PeekStatement(c) != CS_ELSE) return true;
    PushLine(c);
    if (!AppendNext(CS_ELSE, c)) return false;
    if (CheckCommandNoNotes(c) != CS_IF) break;
    Append(" ");
    if (!AppendNext(CS_IF, c)) return false;
  }
  CheckAppendLastNote(c);
  return FormatBody(c);
}

bool CompileFormat::FormatWhile(int c) {
  PushLine(c);
  Append("while ");
  if (!AppendNext(CS_LEFT_PAREN, c) || !FormatRight(c, CS_RIGHT_PAREN, CS_NONE)) return false;
  CheckAppendLastNote(c);
  if (!FormatBody(c)) return false;
  PushLine(0);
  return true;
}

// «} while(x);»: the "while" goes on the line that ends the body.
bool CompileFormat::FormatDoWhile(int c) {
  PushLine(c);
  Append("do ");
  if (!FormatBody(c)) return false;
  if (CheckCommandNoNotes(c) != CS_WHILE) return false;
  Append(" ");
  if (!AppendNext(CS_WHILE, c) || !AppendNext(CS_LEFT_PAREN, c) ||
      !FormatRight(c, CS_RIGHT_PAREN, CS_NONE) || !AppendNext(CS_SEMICOLON, c))
    return false;
  CheckAppendLastNote(c);
  PushLine(0);
  return true;
}

// «for (i = 0; i < n; i++)»; a clause may hold several expressions joined
// by ",", and "for (;;)" becomes «for (; ; )».
bool CompileFormat::FormatFor(int c) {
  PushLine(c);
  Append("for ");
  if (!AppendNext(CS_LEFT_PAREN, c)) return false;
  // Each round consumes a token or fails, but the end of the text ends a
  // clause without one: stop there.
  do {
    if (m_cur >= m_end || !FormatExpres(c, CS_SEMICOLON, CS_COMMA)) return false;
  } while (m_lastCode != CS_SEMICOLON);
  Append(" ");
  if (!FormatRight(c, CS_SEMICOLON, CS_NONE)) return false;
  Append(" ");
  do {
    if (m_cur >= m_end || !FormatExpres(c, CS_RIGHT_PAREN, CS_COMMA)) return false;
  } while (m_lastCode != CS_RIGHT_PAREN);
  CheckAppendLastNote(c);
  if (!FormatBody(c)) return false;
  PushLine(0);
  return true;
}

// Only the two-name form «foreach (key,value : collection)», with a block.
bool CompileFormat::FormatForEach(int c) {
  // The keyword just read ("foreach" or "foreach_reverse") is still in the
  // token buffer.
  PushLine(c);
  Append(m_token, static_cast<size_t>(m_tokenLen));
  Append(" ");
  if (!AppendNext(CS_LEFT_PAREN, c) || !AppendNext(CS_WORD, c) || !AppendNext(CS_COMMA, c) ||
      !AppendNext(CS_WORD, c))
    return false;
  Append(" ");
  if (!AppendNext(CS_COLON, c)) return false;
  Append(" ");
  if (CheckCommandNoNotes(c) != CS_WORD || !FormatExpres(c, CS_RIGHT_PAREN, CS_NONE)) return false;
  CheckAppendLastNote(c);
  if (!FormatBlock(c)) return false;
  PushLine(0);
  return true;
}

bool CompileFormat::FormatSwitch(int c) {
  PushLine(c);
  Append("switch ");
  if (!AppendNext(CS_LEFT_PAREN, c) || !FormatRight(c, CS_RIGHT_PAREN, CS_NONE)) return false;
  CheckAppendLastNote(c);
  return FormatBlock(c);
}

// «case 1:» at the level of the switch's statements; only the first
// statement after it is indented below it, the rest belong to the block.
bool CompileFormat::FormatCase(int c) {
  PushLine(c);
  Append("case ");
  const COMPILE_STATE value = CheckCommandNoNotes(c);
  if (value != CS_CHAR && value != CS_STRING && value != CS_WORD) return false;
  if (!AppendNext(value, c) || !AppendNext(CS_COLON, c)) return false;
  CheckAppendLastNote(c);
  const COMPILE_STATE next = CheckCommandNoNotes(c);
  if (next == CS_CASE || next == CS_DEFAULT) return true;
  return FormatBody(c);
}

bool CompileFormat::FormatDefault(int c) {
  PushLine(c);
  Append("default");
  if (!AppendNext(CS_COLON, c)) return false;
  CheckAppendLastNote(c);
  return FormatBody(c);
}

bool CompileFormat::FormatTryCatch(int c) {
  PushLine(c);
  Append("try");
  if (!FormatHeadedBlock(c)) return false;
  if (CheckCommandNoNotes(c) != CS_CATCH) return false;
  PushLine(c);
  if (!AppendNext(CS_CATCH, c)) return false;
  Append(" ");
  if (!AppendNext(CS_LEFT_PAREN, c) || !AppendNext(CS_WORD, c) || !AppendNext(CS_RIGHT_PAREN, c) ||
      !FormatHeadedBlock(c))
    return false;
  if (PeekStatement(c) != CS_FINALLY) return true;
  PushLine(c);
  return AppendNext(CS_FINALLY, c) && FormatHeadedBlock(c);
}
