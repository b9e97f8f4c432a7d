// The formatter's tokenizer: the analyzer's lexer rules (operators by the
// lexer tables' longest match, words and the bytes that end them, "::", the
// point of a decimal number, path mode) with the differences the re-printer
// needs: literals keep their text as written, comments are left in place for
// the caller to copy, line breaks can be reported, and nothing is counted or
// reported as an error.

#include <algorithm>
#include <cstring>

#include "CompileFormat.h"
#include "LexerTables.h"

using namespace OrvaneLexer;

namespace {

// The bytes a token is printed with: each line break inside it (a literal
// may span lines) becomes the output's own line break of `lineBreakLen`
// bytes, whatever it was in the text.
int PrintedLength(const char* token, int len, int lineBreakLen) {
  int printed = 0;
  for (int i = 0; i < len; ++i) {
    if (token[i] == '\r' && i + 1 < len && token[i + 1] == '\n') ++i;
    printed += token[i] == '\n' || token[i] == '\r' ? lineBreakLen : 1;
  }
  return printed;
}

}  // namespace

COMPILE_STATE CompileFormat::CheckCommand(const char* word, size_t len) {
  // The formatter lays out only some keywords; "break", "continue",
  // "foreach_del", "super", "@jit" and the access words are plain words to
  // it, and "foreach_reverse" is laid out as "foreach".
  COMPILE_STATE code = KeywordCode(word, len);
  switch (code) {
    case CS_FOREACH_REVERSE:
      return CS_FOREACH;
    case CS_BREAK:
    case CS_CONTINUE:
    case CS_FOREACH_DEL:
    case CS_SUPER:
    case CS_JIT:
    case CS_PUBLIC:
    case CS_PRIVATE:
    case CS_PROTECTED:
      return CS_WORD;
    default:
      return code;
  }
}

int CompileFormat::CheckNum() const {
  return Compile::CheckNum(m_token, static_cast<size_t>(m_tokenLen));
}

COMPILE_STATE CompileFormat::ReadCommandNoNewLine(bool pathMode) {
  const bool saved = m_reportNewLine;
  m_reportNewLine = false;
  COMPILE_STATE code = ReadCommand(pathMode);
  m_reportNewLine = saved;
  m_token[m_tokenLen] = '\0';
  return code;
}

COMPILE_STATE CompileFormat::ReadCommand(bool pathMode) {
  m_tokenLen = 0;
  bool lineFeed = false;
  while (m_cur < m_end && IsBlank(*m_cur)) {
    if (*m_cur == '\n') lineFeed = true;
    ++m_cur;
  }
  m_start = m_cur;
  if (lineFeed && m_reportNewLine) return CS_NEW_LINE;
  if (m_cur >= m_end) return CS_END;

  const char c = *m_cur;
  switch (c) {
    case '/': {
      // The byte after the first one; NUL past the end.
      const char c1 = m_cur + 1 < m_end ? m_cur[1] : '\0';
      if (c1 == '/') return CS_NOTE;
      if (c1 == '*') {
        for (const char* p = m_cur + 2; p < m_end && *p != '\n' && *p != '\r'; ++p)
          if (p[0] == '*' && p + 1 < m_end && p[1] == '/') return CS_MUL_NOTE_LINE;
        return CS_MUL_NOTE;
      }
      // In path mode "/" begins a word, unless it is "/=".
      if (pathMode && c1 != '=') return ReadWord(pathMode);
      break;
    }
    case '.':
      if (pathMode) return ReadWord(pathMode);
      break;
    case ':':
      if (m_cur + 1 < m_end && m_cur[1] == ':') return ReadWord(pathMode);
      break;
    case '"':
      return ReadString();
    case '\'':
      return ReadChar();
    default:
      break;
  }
  const OperatorMatch op = MatchOperator(m_cur, m_end);
  if (op.len == 0) return ReadWord(pathMode);
  // An operator cut off by the end of the text keeps its own code: the
  // layout then copies it instead of taking it for the end.
  char* const out = m_token + m_tokenLen;
  const char* const in = m_cur;
  for (int i = 0; i < op.len; ++i) out[i] = in[i];
  m_tokenLen += op.len;
  m_cur = in + op.len;
  return op.code;
}

// A word, keyword, number, qualified name or (in path mode) path, by the
// lexer's rules; a carriage return inside it is passed over.
COMPILE_STATE CompileFormat::ReadWord(bool pathMode) {
  while (m_cur < m_end && m_tokenLen < Compile::MAX_WORD_LEN) {
    const char c = *m_cur;
    if (kPlainWordBytes.plain[static_cast<unsigned char>(c)]) {
      m_token[m_tokenLen++] = *m_cur++;
      continue;
    }
    if (EndsWord(c)) break;
    if (c == ':') {
      if (m_cur + 1 < m_end && m_cur[1] == ':' && m_tokenLen + 2 <= Compile::MAX_WORD_LEN) {
        m_token[m_tokenLen++] = *m_cur++;
        m_token[m_tokenLen++] = *m_cur++;
        continue;
      }
      break;
    }
    if (!pathMode) {
      if (c == '/') break;
      if (c == '.' && CheckNum() != 1) break;
    }
    if (c != '\r') m_token[m_tokenLen++] = c;
    ++m_cur;
  }
  return CheckCommand(m_token, static_cast<size_t>(m_tokenLen));
}

// A string literal as written: its quotes, and each backslash with the byte
// after it, copied unchanged. Unterminated, or too long for the token
// buffer: CS_ERROR.
COMPILE_STATE CompileFormat::ReadString() {
  // Room for the closing quote and the terminating NUL.
  const int limit = Compile::TOKEN_BUFFER_SIZE - 2;
  m_token[m_tokenLen++] = *m_cur++;
  while (m_cur < m_end && m_tokenLen < limit) {
    const char c = *m_cur++;
    m_token[m_tokenLen++] = c;
    if (c == '"') return CS_STRING;
    if (c == '\\' && m_cur < m_end) {
      if (m_tokenLen >= limit) break;
      m_token[m_tokenLen++] = *m_cur++;
    }
  }
  return CS_ERROR;
}

// A character literal as written: a quote, one byte or a backslash and one
// of n r t b f \, a quote.
COMPILE_STATE CompileFormat::ReadChar() {
  m_token[m_tokenLen++] = *m_cur++;
  if (m_cur >= m_end) return CS_ERROR;
  const char body = *m_cur++;
  m_token[m_tokenLen++] = body;
  if (body == '\\') {
    const char e = m_cur < m_end ? *m_cur : '\0';
    if (e != 'n' && e != 'r' && e != 't' && e != 'b' && e != 'f' && e != '\\') return CS_ERROR;
    m_token[m_tokenLen++] = *m_cur++;
  }
  if (m_cur >= m_end || *m_cur != '\'') return CS_ERROR;
  m_token[m_tokenLen++] = *m_cur++;
  return CS_CHAR;
}

const char* CompileFormat::CommentEnd(const char* p) const {
  if (p + 1 < m_end && p[1] == '/') {
    const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(m_end - p)));
    if (!lf) return m_end;
    return lf > p && lf[-1] == '\r' ? lf - 1 : lf;
  }
  for (const char* q = p + 2; q + 1 < m_end; ++q)
    if (q[0] == '*' && q[1] == '/') return q + 2;
  return m_end;
}

COMPILE_STATE CompileFormat::CheckCommandNoNotes(int c) {
  const char* saved = m_cur;
  COMPILE_STATE code;
  for (;;) {
    code = ReadCommandNoNewLine(false);
    if (code != CS_NOTE && code != CS_MUL_NOTE && code != CS_MUL_NOTE_LINE) break;
    m_cur = CommentEnd(m_start);
  }
  m_gap = MeasureGap(saved, m_start, PrintedLength(m_token, m_tokenLen, m_lineBreakLen), c);
  m_cur = saved;
  return code;
}

COMPILE_STATE CompileFormat::PeekStatement(int c) {
  const char* saved = m_cur;
  COMPILE_STATE code;
  while ((code = CheckCommandNoNotes(c)) == CS_SEMICOLON) m_cur = m_start + 1;
  m_cur = saved;
  return code;
}

// The output puts its line break and c TABs where a line break is kept and
// nothing of its own where blanks stand within a line, so a run of blanks
// and line breaks counts as no more than that: min(its length, break + c)
// with a line break in it, 0 without. Inside a block comment a run without
// a line break is copied as it is and counts its length. Everything else
// counts its bytes; the token counts the bytes it is printed with.
int CompileFormat::MeasureGap(const char* from, const char* tokenStart, int tokenLen, int c) const {
  const int brokenRun = m_lineBreakLen + c;
  int gap = 0;
  const char* p = from;
  // A word passes over the carriage return of its line end; it belongs to
  // the line break that follows.
  if (p > m_text && p[-1] == '\r') --p;
  while (p < tokenStart) {
    if (IsBlank(*p)) {
      const char* run = p;
      bool lineBreak = false;
      for (; p < tokenStart && IsBlank(*p); ++p)
        if (*p == '\n') lineBreak = true;
      if (lineBreak) gap += std::min(static_cast<int>(p - run), brokenRun);
      continue;
    }
    const char* end = std::min(CommentEnd(p), tokenStart);
    if (p + 1 < m_end && p[1] == '/') {
      gap += static_cast<int>(end - p);
      p = end;
      continue;
    }
    while (p < end) {
      if (!IsBlank(*p)) {
        ++gap;
        ++p;
        continue;
      }
      const char* run = p;
      bool lineBreak = false;
      for (; p < end && IsBlank(*p); ++p)
        if (*p == '\n' || *p == '\r') lineBreak = true;
      const int len = static_cast<int>(p - run);
      gap += lineBreak ? std::min(len, brokenRun) : len;
    }
  }
  return gap + tokenLen;
}
