// The lexer of Compile: one token per call, with its code, its text in the
// token buffer and its line and byte columns; documentation comments; the
// classification of literal words.
//
// Every read is bounded by m_end: the lexer never looks at the byte there, so
// it works on any byte span, with or without a terminating NUL.

#include <cstdint>
#include <cstring>

#include "Compile.h"
#include "LexerTables.h"

using namespace OrvaneLexer;

// Consumes one byte and moves the counters: a line feed starts a line, any
// other byte (carriage return and tab included) is one column.
void Compile::Advance() {
  if (*m_cur == '\n') {
    ++m_line;
    m_column = 0;
  } else {
    ++m_column;
  }
  ++m_cur;
}

// Consumes the bytes up to `to` as Advance would one by one: lines are
// counted by their line feeds, the column restarts after the last one.
void Compile::MoveTo(const char* to) {
  const char* lineStart = nullptr;
  for (const char* p = m_cur;;) {
    const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(to - p)));
    if (!lf) break;
    ++m_line;
    p = lineStart = lf + 1;
  }
  if (lineStart)
    m_column = static_cast<int>(to - lineStart);
  else
    m_column += static_cast<int>(to - m_cur);
  m_cur = to;
}

void Compile::StoreByte(char c) {
  if (m_tokenLen >= 0 && m_tokenLen < TOKEN_BUFFER_SIZE - 1) m_token[m_tokenLen++] = c;
}

std::string Compile::TokenText() const {
  int len = m_tokenLen;
  if (len < 0) len = 0;
  if (len > TOKEN_BUFFER_SIZE - 1) len = TOKEN_BUFFER_SIZE - 1;
  return std::string(m_token, static_cast<size_t>(len));
}

COMPILE_STATE Compile::ReadCommand(bool pathMode) {
  // Callers start a token at 0; an out-of-range length would stop a word
  // from consuming anything, so it is taken as a fresh start. Below that
  // bound the operators' few bytes always fit.
  if (m_tokenLen < 0 || m_tokenLen > TOKEN_BUFFER_SIZE - 8) m_tokenLen = 0;
  // The token buffer is about to change: a token given back can no longer
  // be delivered from it, and this token is kept for that only when the
  // parser's reader says so.
  m_replay.at = nullptr;
  m_lastCode = CS_NONE;

  // The read position, the line and the column are kept in locals while the
  // lexer works: the token buffer is written through a char pointer, which
  // could alias every member, so members would be reloaded after each byte.
  const char* p = m_cur;
  const char* const end = m_end;
  int line = m_line;
  int column = m_column;
  for (; p < end; ++p) {
    const char b = *p;
    if (b == ' ' || b == '\t' || b == '\r') {
      ++column;
    } else if (b == '\n') {
      ++line;
      column = 0;
    } else {
      break;
    }
  }
  m_cur = p;
  m_line = line;
  m_column = column;
  m_tokenStart = p;
  if (p >= end) {
    // The end is a token of its own: giving it back must not rewind to an
    // earlier token. Errors raised at the end take their ranges from it:
    // on the line where the last token began, from that token's column to
    // the end; on a later line (past a comment, a line break, a string
    // that spans lines), at the end itself, so that the line and the column
    // of a range always come from one place.
    if (line != m_tokenLine) m_tokenColumn = column;
    m_tokenLine = line;
    return CS_END;
  }
  m_tokenLine = line;
  m_tokenColumn = column;

  const char c = *p;
  switch (c) {
    case '/': {
      if (pathMode) return ReadWord(pathMode);
      // The byte after the first one; NUL past the end.
      const char c1 = p + 1 < end ? p[1] : '\0';
      if (c1 == '/' || c1 == '*') {
        // The comment opener: "/" is stored, both bytes are consumed.
        m_token[m_tokenLen++] = c;
        m_cur = p + 2;
        m_column = column + 2;
        return c1 == '/' ? CS_NOTE : CS_MUL_NOTE;
      }
      break;
    }
    case '.':
      if (pathMode) return ReadWord(pathMode);
      // Consumed, not stored.
      m_cur = p + 1;
      m_column = column + 1;
      return CS_DOT;
    case ':':
      if (p + 1 < end && p[1] == ':') return ReadWord(pathMode);
      break;
    case '"':
      // The quote is consumed, not stored.
      m_cur = p + 1;
      m_column = column + 1;
      return ReadString();
    case '\'':
      m_token[m_tokenLen++] = c;
      m_cur = p + 1;
      m_column = column + 1;
      return ReadChar();
    default:
      break;
  }
  const OperatorMatch op = MatchOperator(p, end);
  if (op.len == 0) {
    // A word. Most are one run of plain bytes ended by a byte that ends
    // every word, the end of the text or the length limit: read here. A
    // run stopped by ":", "/", "." or a carriage return is read again by
    // ReadWord, which knows what to do with them.
    const int start = m_tokenLen;
    const int room = MAX_WORD_LEN - start;
    const char* const limit = end - p > room ? p + room : end;
    char* const word = m_token + start;
    char* out = word;
    const char* q = p;
    while (q < limit && kPlainWordBytes.plain[static_cast<unsigned char>(*q)]) *out++ = *q++;
    if (q < limit && !EndsWord(*q)) return ReadWord(pathMode);
    *out = '\0';
    const int n = static_cast<int>(q - p);
    m_tokenLen = start + n;
    m_cur = q;
    m_column = column + n;
    return KeywordCode(word, static_cast<size_t>(n));
  }
  // An operator: its bytes are stored and consumed (none of them is a line
  // feed). "=", "+", "-" or "/" as the last byte of the text is read so,
  // and the text has ended.
  const int n = op.len;
  const COMPILE_STATE code =
      p + 1 == end && (c == '=' || c == '+' || c == '-' || c == '/') ? CS_END : op.code;
  char* out = m_token + m_tokenLen;
  for (int i = 0; i < n; ++i) out[i] = p[i];
  m_tokenLen += n;
  m_cur = p + n;
  m_column = column + n;
  return code;
}

// A word: identifier, number, keyword, qualified name, or (in path mode) a
// path. Starts at m_cur, which holds a byte that begins a word.
COMPILE_STATE Compile::ReadWord(bool pathMode) {
  char* const token = m_token;
  const int start = m_tokenLen;
  int len = start;
  const char* p = m_cur;
  const char* const end = m_end;
  int column = m_column;
  while (p < end && len < MAX_WORD_LEN) {
    // A run of plain bytes is copied at once; it holds no line feed.
    const char* run = p;
    const int room = MAX_WORD_LEN - len;
    const char* const runEnd = end - p > room ? p + room : end;
    char* out = token + len;
    while (run < runEnd && kPlainWordBytes.plain[static_cast<unsigned char>(*run)]) *out++ = *run++;
    if (run > p) {
      const int n = static_cast<int>(run - p);
      len += n;
      column += n;
      p = run;
      continue;
    }
    const char c = *p;
    if (EndsWord(c)) break;
    if (c == ':') {
      // "::" belongs to the word, a single ":" ends it.
      if (p + 1 < end && p[1] == ':' && len + 2 <= MAX_WORD_LEN) {
        token[len++] = ':';
        token[len++] = ':';
        p += 2;
        column += 2;
        continue;
      }
      break;
    }
    if (!pathMode) {
      if (c == '/') break;
      if (c == '.') {
        // A decimal integer takes its point: "3.14" is one word.
        if (CheckNum(token + start, static_cast<size_t>(len - start)) != 1) break;
      }
    }
    // A carriage return is consumed and not stored; any other byte here
    // ("/" or "." that belongs to the word) is stored. Neither is a line
    // feed, and len stays below MAX_WORD_LEN, so the byte fits. The CR of
    // a CR LF belongs to the line break, not to the word: it has no column,
    // so that the word's range is the one it has with LF alone.
    if (c != '\r') token[len++] = c;
    ++p;
    if (c != '\r' || p == end || *p != '\n') ++column;
  }
  token[len] = '\0';
  m_cur = p;
  m_column = column;
  m_tokenLen = len;
  return KeywordCode(token + start, static_cast<size_t>(len - start));
}

// The byte that a backslash and `letter` stand for in a string literal; 0
// when the pair is no escape.
static char StringEscape(char letter) {
  switch (letter) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '/':
      return '/';
    case 'b':
      return 8;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    default:
      return 0;
  }
}

// The body of a string literal, after its opening quote: decoded into the
// token buffer from its start.
COMPILE_STATE Compile::ReadString() {
  char* const token = m_token;
  int len = 0;
  const char* p = m_cur;
  const char* const end = m_end;
  int line = m_line;
  int column = m_column;
  COMPILE_STATE code = CS_ERROR;
  while (p < end && len < MAX_STRING_LEN) {
    const char c = *p;
    if (c == '"') {
      ++p;
      ++column;
      code = CS_STRING;
      break;
    }
    if (c == '\\' && p + 1 < end) {
      const char decoded = StringEscape(p[1]);
      if (decoded != 0) {
        token[len++] = decoded;
        p += 2;
        column += 2;
        continue;
      }
    }
    // Any other byte, a lone backslash included, is stored as it is.
    token[len++] = c;
    ++p;
    if (c == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  token[len] = '\0';
  m_cur = p;
  m_line = line;
  m_column = column;
  m_tokenLen = len;
  // An unterminated literal swallows the rest of the text, and with it every
  // later error: it is said over its opening quote, where the user can see
  // what went wrong, whatever line the reading stopped on.
  if (code == CS_ERROR)
    ReportMalformedLiteral(m_tokenLine, m_tokenColumn + 1,
                           len >= MAX_STRING_LEN ? "string is too long" : "missing '\"'");
  return code;
}

void Compile::ReportMalformedLiteral(int line, int endColumn, const char* message) {
  // A literal given back and read again is one error.
  if (m_tokenStart == m_literalErrorAt) return;
  m_literalErrorAt = m_tokenStart;
  AddError(line, m_tokenColumn, endColumn, message);
}

// The body of a character literal, after its opening quote: one byte, or a
// backslash and one of the escape letters n r t b f \, then the closing quote.
COMPILE_STATE Compile::ReadChar() {
  m_tokenLen = 0;
  bool ok = false;
  if (m_cur < m_end) {
    const char body = *m_cur;
    StoreByte(body);
    Advance();
    bool bodyOk = true;
    if (body == '\\') {
      bodyOk = false;
      if (m_cur < m_end) {
        const char e = *m_cur;
        if (e == 'n' || e == 'r' || e == 't' || e == 'b' || e == 'f' || e == '\\') {
          StoreByte(e);
          bodyOk = true;
        }
        Advance();
      }
    }
    if (bodyOk && m_cur < m_end && *m_cur == '\'') {
      Advance();
      ok = true;
    }
  }
  m_token[m_tokenLen] = '\0';
  if (ok) return CS_CHAR;
  ReportMalformedLiteral(m_line, m_column, "single quoted can only contain one char");
  return CS_ERROR;
}

COMPILE_STATE Compile::ReadCommandNoNotes() {
  m_tokenLen = 0;
  if (m_cur == m_replay.at) {
    // The token given back, read again: nothing has been read since, so the
    // token buffer and the token's start still hold what reading it gave.
    m_replay.at = nullptr;
    m_cur = m_replay.end;
    m_line = m_replay.endLine;
    m_column = m_replay.endColumn;
    m_tokenLen = m_replay.len;
    m_lastCode = m_replay.code;
    return m_replay.code;
  }
  COMPILE_STATE st = ReadCommand(false);
  if (st == CS_NOTE || st == CS_MUL_NOTE) {
    for (;;) {
      m_tokenLen = 0;
      if (st == CS_NOTE)
        ReadNotes();
      else
        ReadNotesMulLine();
      st = ReadCommand(false);
      if (st == CS_NOTE || st == CS_MUL_NOTE) continue;
      // Comments document only the declaration that follows them.
      if (!IsDeclarationKeyword(st)) m_notes.clear();
      break;
    }
  }
  if (m_tokenLen < 0 || m_tokenLen > TOKEN_BUFFER_SIZE - 1) m_tokenLen = 0;
  m_token[m_tokenLen] = '\0';
  m_lastCode = st;
  return st;
}

// The rest of a "//" comment, up to and including its line feed.
void Compile::ReadNotes() {
  const char* lf =
      static_cast<const char*>(memchr(m_cur, '\n', static_cast<size_t>(m_end - m_cur)));
  if (!lf) {
    MoveTo(m_end);
    return;
  }
  const char* from = m_cur;
  size_t len = static_cast<size_t>(lf - from);
  // The CR of a CR LF line break is no byte of the comment: an empty one
  // adds nothing, as in an LF text.
  if (len > 0 && from[len - 1] == '\r') --len;
  if (len > 0) {
    if (!m_notes.empty()) m_notes += '\n';
    m_notes.append(from, len);
  }
  MoveTo(lf + 1);
}

// The body of a "/*" comment, up to and including its "*/".
void Compile::ReadNotesMulLine() {
  const char* close = nullptr;
  for (const char* p = m_cur; p + 1 < m_end; ++p) {
    if (p[0] == '*' && p[1] == '/') {
      close = p;
      break;
    }
  }
  if (!close) {
    MoveTo(m_end);
    return;
  }
  if (close > m_cur) {
    if (!m_notes.empty()) m_notes += '\n';
    // Its lines are split as in an LF text: the CR of a CR LF line break
    // reaches no documentation.
    for (const char* p = m_cur; p < close; ++p)
      if (*p != '\r' || p + 1 == close || p[1] != '\n') m_notes += *p;
  }
  MoveTo(close + 2);
}

std::string Compile::ReadTrailingNote() {
  // The read position moves past the token just read: given back now, it
  // must be read again, not delivered with the position it ended at.
  m_lastCode = CS_NONE;
  while (m_cur < m_end && (*m_cur == ' ' || *m_cur == '\t')) Advance();
  std::string result;
  if (m_cur + 1 < m_end && m_cur[0] == '/' && m_cur[1] == '/') {
    if (m_cur + 2 < m_end && m_cur[2] != '\n' && m_cur[2] != '\r') {
      Advance();
      Advance();
      const char* from = m_cur;
      while (m_cur < m_end && *m_cur != '\n' && *m_cur != '\r') Advance();
      result.assign(from, static_cast<size_t>(m_cur - from));
    } else {
      Advance();
      Advance();
    }
  } else if (m_cur + 1 < m_end && m_cur[0] == '/' && m_cur[1] == '*') {
    const char* close = nullptr;
    for (const char* p = m_cur + 2; p < m_end && *p != '\n' && *p != '\r'; ++p) {
      if (p[0] == '*' && p + 1 < m_end && p[1] == '/') {
        close = p;
        break;
      }
    }
    if (close) {
      result.assign(m_cur + 2, static_cast<size_t>(close - (m_cur + 2)));
      while (m_cur < close + 2) Advance();
    }
  }
  while (!result.empty() && (result.back() == ' ' || result.back() == '\t')) result.pop_back();
  return result;
}

COMPILE_STATE Compile::CheckCommand(const char* word) {
  return CheckCommand(word, word ? strlen(word) : 0);
}

COMPILE_STATE Compile::CheckCommand(const char* word, size_t len) { return KeywordCode(word, len); }

int Compile::CheckNum(const char* text) {
  if (!text) return CheckNum(m_token, static_cast<size_t>(m_tokenLen < 0 ? 0 : m_tokenLen));
  return CheckNum(text, strlen(text));
}

int Compile::CheckNum(const char* text, size_t len) {
  auto is = [&](const char* lit) { return strlen(lit) == len && memcmp(text, lit, len) == 0; };
  if (is("false")) return 6;
  if (is("true")) return 7;
  if (is("null")) return 8;
  if (len == 0) return 1;
  if (len >= 3 && text[0] == '0') {
    bool (*valid)(char) = nullptr;
    int kind = 0;
    if (text[1] == 'x') {
      valid = IsHexDigit;
      kind = 4;
    } else if (text[1] == 'b') {
      valid = [](char c) { return c == '0' || c == '1'; };
      kind = 2;
    } else if (text[1] == 'o') {
      valid = [](char c) { return c >= '0' && c <= '7'; };
      kind = 3;
    }
    if (valid) {
      for (size_t i = 2; i < len; ++i)
        if (!valid(text[i])) return 0;
      return kind;
    }
  }
  if (text[0] == '.') return 0;
  size_t i = 0;
  if (text[0] == '-' && len > 1) i = 1;
  bool point = false;
  for (; i < len; ++i) {
    const char c = text[i];
    if (IsDigit(c)) continue;
    if (c == '.' && i > 0 && !point) {
      point = true;
      continue;
    }
    return 0;
  }
  return point ? 5 : 1;
}

bool Compile::IsLongLiteral(const char* text) {
  if (!text) return IsLongLiteral(m_token, static_cast<size_t>(m_tokenLen < 0 ? 0 : m_tokenLen));
  return IsLongLiteral(text, strlen(text));
}

bool Compile::IsLongLiteral(const char* text, size_t len) {
  size_t i = 0;
  if (i < len && text[i] == '-') ++i;
  uint64_t base = 10;
  if (i + 1 < len && text[i] == '0') {
    const char p = text[i + 1];
    if (p == 'x' || p == 'X') {
      base = 16;
      i += 2;
    } else if (p == 'b' || p == 'B') {
      base = 2;
      i += 2;
    } else if (p == 'o' || p == 'O') {
      base = 8;
      i += 2;
    }
  }
  uint64_t value = 0;
  for (; i < len; ++i) {
    const char c = text[i];
    uint64_t d;
    if (c >= '0' && c <= '9')
      d = static_cast<uint64_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = static_cast<uint64_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      d = static_cast<uint64_t>(c - 'A' + 10);
    else
      break;
    // A value beyond 64 bits is certainly beyond 32: it must not wrap
    // back into the int range.
    if (value > (UINT64_MAX - d) / base) return true;
    value = value * base + d;
  }
  return (value >> 32) != 0;
}

bool Compile::IsDeclarationKeyword(COMPILE_STATE st) {
  switch (st) {
    case CS_IMPORT:
    case CS_FUNCTION:
    case CS_VAR:
    case CS_CONST:
    case CS_CLASS:
    case CS_JIT:
    case CS_LOGGER:
    case CS_MODULE:
      return true;
    default:
      return false;
  }
}
