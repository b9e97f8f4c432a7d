// Layout of expressions and of the simple statements that hold them:
// operators with one blank on each side, everything else without blanks,
// brackets laid out up to their closer. There is no unary detection:
// «x = -1;» prints as «x =  - 1;».

#include "CompileFormat.h"

namespace {

COMPILE_STATE Closer(COMPILE_STATE opener) {
  switch (opener) {
    case CS_LEFT_PAREN:
      return CS_RIGHT_PAREN;
    case CS_LEFT_BRACE:
      return CS_RIGHT_BRACE;
    default:
      return CS_RIGHT_BRACKET;
  }
}

// Placed with one blank on each side: the infix operators, "=" and the
// compound assignments, ":" and "?".
bool IsSpacedOperator(COMPILE_STATE code) {
  if (Compile::IsInfixOperator(code)) return true;
  switch (code) {
    case CS_ASSIGN:
    case CS_ADD_ASSIGN:
    case CS_SUB_ASSIGN:
    case CS_MUL_ASSIGN:
    case CS_DIV_ASSIGN:
    case CS_MOD_ASSIGN:
    case CS_SHIFT_LEFT_ASSIGN:
    case CS_SHIFT_RIGHT_ASSIGN:
    case CS_BIT_OR_ASSIGN:
    case CS_BIT_AND_ASSIGN:
    case CS_BIT_XOR_ASSIGN:
    case CS_COLON:
    case CS_QUESTION:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CompileFormat::FormatRight(int c, COMPILE_STATE t, COMPILE_STATE t2) {
  for (;;) {
    const COMPILE_STATE code = CheckCommandNoNotes(c);
    if (code == t || (t2 != CS_NONE && code == t2)) {
      m_lastCode = code;
      return AppendNext(code, c);
    }
    switch (code) {
      case CS_CHAR:
      case CS_STRING:
      case CS_WORD:
      case CS_DOT:
      case CS_SEMICOLON:
      case CS_RIGHT_PAREN:
      case CS_RIGHT_BRACKET:
      case CS_NOT:
      case CS_BIT_NOT:
      case CS_COMMA:
      case CS_INCREMENT:
      case CS_DECREMENT:
        if (!AppendNext(code, c)) return false;
        break;
      case CS_NEW:
        if (!AppendNext(code, c)) return false;
        Append(" ");
        break;
      case CS_LEFT_PAREN:
      case CS_LEFT_BRACE:
      case CS_LEFT_BRACKET: {
        if (!AppendNext(code, c)) return false;
        Compile::DepthGuard depth(*m_compile);
        if (depth.TooDeep() || !FormatRight(c, Closer(code), CS_NONE)) return false;
        break;
      }
      default:
        if (!IsSpacedOperator(code)) {
          // A keyword, a malformed literal or the end: the read position
          // is still before it.
          return false;
        }
        Append(" ");
        if (!AppendNext(code, c)) return false;
        Append(" ");
        break;
    }
  }
}

bool CompileFormat::FormatExpres(int c, COMPILE_STATE t, COMPILE_STATE t2) {
  Compile::DepthGuard depth(*m_compile);
  if (depth.TooDeep()) return false;
  for (;;) {
    const COMPILE_STATE code = ReadCommandNoNewLine(false);
    if (code == t) {
      AppendToken(code);
      m_lastCode = code;
      return true;
    }
    switch (code) {
      case CS_END:
        return true;
      case CS_NOTE:
      case CS_MUL_NOTE:
      case CS_MUL_NOTE_LINE: {
        // A block comment is joined when the token after it is near.
        const char* comment = m_start;
        m_cur = comment;
        CheckCommandNoNotes(c);
        m_start = comment;
        PushLine(c);
        AppendAllNote(code, c, m_gap < KEEP_LINE_GAP);
        continue;
      }
      case CS_VAR:
      case CS_CONST:
      case CS_PRINT:
      case CS_RETURN:
      case CS_NEW:
        AppendToken(code);
        Append(" ");
        return FormatRight(c, t, t2);
      case CS_WORD:
        if (!HasPlace(code)) break;
        AppendToken(code);
        return FormatRight(c, t, t2);
      case CS_SEMICOLON:
        AppendToken(code);
        continue;
      case CS_IF:
      case CS_FOR:
      case CS_FOREACH:
      case CS_TRY: {
        const bool ok = code == CS_IF        ? FormatIfElse(c, false)
                        : code == CS_FOR     ? FormatFor(c)
                        : code == CS_FOREACH ? FormatForEach(c)
                                             : FormatTryCatch(c);
        if (!ok) return false;
        PushLine(0, true);
        return true;
      }
      default:
        break;
    }
    m_cur = m_start;
    return false;
  }
}
