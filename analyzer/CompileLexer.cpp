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
  // from consuming anything, so it is taken as a fresh start.
  if (m_tokenLen < 0 || m_tokenLen > TOKEN_BUFFER_SIZE - 8) m_tokenLen = 0;

  while (m_cur < m_end && IsBlank(*m_cur)) Advance();
  if (m_cur >= m_end) {
    // The end is a token of its own: giving it back must not rewind to an
    // earlier token. The column stays, as the ranges of errors raised at
    // the end of the text are taken from it.
    m_tokenStart = m_cur;
    m_tokenLine = m_line;
    return CS_END;
  }

  m_tokenStart = m_cur;
  m_tokenColumn = m_column;
  m_tokenLine = m_line;

  const char c = *m_cur;
  auto next_is = [this](char n) { return m_cur < m_end && *m_cur == n; };
  auto take = [this]() {
    StoreByte(*m_cur);
    Advance();
  };

  if (!pathMode) {
    if (c == '/') {
      take();
      if (m_cur >= m_end) return CS_END;
      if (*m_cur == '/') {
        Advance();
        return CS_NOTE;
      }
      if (*m_cur == '*') {
        Advance();
        return CS_MUL_NOTE;
      }
      if (*m_cur == '=') {
        take();
        return CS_DIV_ASSIGN;
      }
      return CS_DIV;
    }
    if (c == '.') {
      Advance();
      return CS_DOT;
    }
  }

  switch (c) {
    case ';':
      take();
      return CS_SEMICOLON;
    case ',':
      take();
      return CS_COMMA;
    case '(':
      take();
      return CS_LEFT_PAREN;
    case ')':
      take();
      return CS_RIGHT_PAREN;
    case '{':
      take();
      return CS_LEFT_BRACE;
    case '}':
      take();
      return CS_RIGHT_BRACE;
    case '[':
      take();
      return CS_LEFT_BRACKET;
    case ']':
      take();
      return CS_RIGHT_BRACKET;
    case '~':
      take();
      return CS_BIT_NOT;
    case '?':
      take();
      return CS_QUESTION;
    case '=':
      take();
      if (m_cur >= m_end) return CS_END;
      if (next_is('=')) {
        take();
        return CS_EQUAL;
      }
      return CS_ASSIGN;
    case '!':
      take();
      if (next_is('=')) {
        take();
        return CS_NOT_EQUAL;
      }
      return CS_NOT;
    case '+':
      take();
      if (m_cur >= m_end) return CS_END;
      if (next_is('+')) {
        take();
        return CS_INCREMENT;
      }
      if (next_is('=')) {
        take();
        return CS_ADD_ASSIGN;
      }
      return CS_ADD;
    case '-':
      take();
      if (m_cur >= m_end) return CS_END;
      if (next_is('-')) {
        take();
        return CS_DECREMENT;
      }
      if (next_is('=')) {
        take();
        return CS_SUB_ASSIGN;
      }
      return CS_SUB;
    case '*':
      take();
      if (next_is('=')) {
        take();
        return CS_MUL_ASSIGN;
      }
      return CS_MUL;
    case '%':
      take();
      if (next_is('=')) {
        take();
        return CS_MOD_ASSIGN;
      }
      return CS_MOD;
    case '^':
      take();
      if (next_is('=')) {
        take();
        return CS_BIT_XOR_ASSIGN;
      }
      return CS_BIT_XOR;
    case '&':
      take();
      if (next_is('&')) {
        take();
        return CS_AND;
      }
      if (next_is('=')) {
        take();
        return CS_BIT_AND_ASSIGN;
      }
      return CS_BIT_AND;
    case '|':
      take();
      if (next_is('|')) {
        take();
        return CS_OR;
      }
      if (next_is('=')) {
        take();
        return CS_BIT_OR_ASSIGN;
      }
      return CS_BIT_OR;
    case '<':
      take();
      if (next_is('=')) {
        take();
        return CS_LESS_EQUAL;
      }
      if (next_is('<')) {
        take();
        if (next_is('=')) {
          take();
          return CS_SHIFT_LEFT_ASSIGN;
        }
        return CS_SHIFT_LEFT;
      }
      return CS_LESS;
    case '>':
      take();
      if (next_is('=')) {
        take();
        return CS_GREATER_EQUAL;
      }
      if (next_is('>')) {
        take();
        if (next_is('=')) {
          take();
          return CS_SHIFT_RIGHT_ASSIGN;
        }
        return CS_SHIFT_RIGHT;
      }
      return CS_GREATER;
    case ':':
      if (m_cur + 1 < m_end && m_cur[1] == ':') return ReadWord(pathMode);
      take();
      return CS_COLON;
    case '"':
      Advance();
      return ReadString();
    case '\'':
      take();
      return ReadChar();
    default:
      return ReadWord(pathMode);
  }
}

// A word: identifier, number, keyword, qualified name, or (in path mode) a
// path. Starts at m_cur, which holds a byte that begins a word.
COMPILE_STATE Compile::ReadWord(bool pathMode) {
  const int start = m_tokenLen;
  while (m_cur < m_end && m_tokenLen < MAX_WORD_LEN) {
    // A run of plain bytes is copied at once; it holds no line feed.
    const char* run = m_cur;
    const int room = MAX_WORD_LEN - m_tokenLen;
    const char* runEnd = m_end - m_cur > room ? m_cur + room : m_end;
    char* out = m_token + m_tokenLen;
    while (run < runEnd && kPlainWordBytes.plain[static_cast<unsigned char>(*run)]) *out++ = *run++;
    if (run > m_cur) {
      const int n = static_cast<int>(run - m_cur);
      m_tokenLen += n;
      m_column += n;
      m_cur = run;
      continue;
    }
    const char c = *m_cur;
    if (EndsWord(c)) break;
    if (c == ':') {
      // "::" belongs to the word, a single ":" ends it.
      if (m_cur + 1 < m_end && m_cur[1] == ':' && m_tokenLen + 2 <= MAX_WORD_LEN) {
        StoreByte(':');
        Advance();
        StoreByte(':');
        Advance();
        continue;
      }
      break;
    }
    if (!pathMode) {
      if (c == '/') break;
      if (c == '.') {
        // A decimal integer takes its point: "3.14" is one word.
        if (CheckNum(m_token + start, static_cast<size_t>(m_tokenLen - start)) != 1) break;
      }
    }
    if (c == '\r') {
      Advance();
      continue;
    }
    StoreByte(c);
    Advance();
  }
  m_token[m_tokenLen] = '\0';
  return CheckCommand(m_token + start, static_cast<size_t>(m_tokenLen - start));
}

// The body of a string literal, after its opening quote: decoded into the
// token buffer from its start.
COMPILE_STATE Compile::ReadString() {
  m_tokenLen = 0;
  for (;;) {
    if (m_cur >= m_end || m_tokenLen >= MAX_STRING_LEN) {
      m_token[m_tokenLen] = '\0';
      return CS_ERROR;
    }
    const char c = *m_cur;
    if (c == '"') {
      Advance();
      m_token[m_tokenLen] = '\0';
      return CS_STRING;
    }
    if (c == '\\' && m_cur + 1 < m_end) {
      char decoded = 0;
      switch (m_cur[1]) {
        case '"':
          decoded = '"';
          break;
        case '\\':
          decoded = '\\';
          break;
        case '/':
          decoded = '/';
          break;
        case 'b':
          decoded = 8;
          break;
        case 'f':
          decoded = 12;
          break;
        case 'n':
          decoded = 10;
          break;
        case 'r':
          decoded = 13;
          break;
        case 't':
          decoded = 9;
          break;
        default:
          break;
      }
      if (decoded != 0) {
        StoreByte(decoded);
        Advance();
        Advance();
        continue;
      }
    }
    // Any other byte, a lone backslash included, is stored as it is.
    StoreByte(c);
    Advance();
  }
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
  if (m_tokenStart != m_charErrorAt) {
    m_charErrorAt = m_tokenStart;
    AddError(m_line, m_tokenColumn, m_column, "single quoted can only contain one char");
  }
  return CS_ERROR;
}

COMPILE_STATE Compile::ReadCommandNoNotes() {
  m_tokenLen = 0;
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
  return st;
}

// The rest of a "//" comment, up to and including its line feed.
void Compile::ReadNotes() {
  const char* lf =
      static_cast<const char*>(memchr(m_cur, '\n', static_cast<size_t>(m_end - m_cur)));
  if (!lf) {
    while (m_cur < m_end) Advance();
    return;
  }
  const char* from = m_cur;
  size_t len = static_cast<size_t>(lf - from);
  if (len > 0) {
    size_t textLen = len;
    if (from[textLen - 1] == '\r') --textLen;
    if (!m_notes.empty()) {
      m_notes += '\n';
      m_notes.append(from, textLen);
    } else {
      m_notes.append(from, textLen);
    }
  }
  while (m_cur <= lf) Advance();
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
    while (m_cur < m_end) Advance();
    return;
  }
  if (close > m_cur) {
    if (!m_notes.empty()) m_notes += '\n';
    m_notes.append(m_cur, static_cast<size_t>(close - m_cur));
  }
  while (m_cur < close + 2) Advance();
}

std::string Compile::ReadTrailingNote() {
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
