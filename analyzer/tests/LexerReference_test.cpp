// The lexer against a plain reference: the byte-at-a-time tokenizer it
// replaced, with its comments, character literals and the numbers that take
// a point read again from the rules, so that it shares no reading code with
// the lexer (only the keyword list), reads random texts (operators, words,
// literals, comments, line breaks, lone carriage returns, non-ASCII and NUL
// bytes, cut anywhere) under random sequences of reads, path-mode reads and
// tokens given back; after every step both must agree on the token, its
// range, the read position, the documentation kept and the errors raised.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Compile.h"
#include "ConvertString.h"
#include "EscapedText.h"
#include "LexerTables.h"

namespace {

// The reference tokenizer: one byte per step, every byte through Advance
// and StoreByte, keywords by a linear search.
class ReferenceLexer {
 public:
  static constexpr int kBufferSize = Compile::TOKEN_BUFFER_SIZE;
  static constexpr int kMaxWord = Compile::MAX_WORD_LEN;
  static constexpr int kMaxString = Compile::MAX_STRING_LEN;

  const char* m_tokenStart = nullptr;
  const char* m_cur = nullptr;
  const char* m_end = nullptr;
  int m_line = 0;
  int m_column = 0;
  int m_tokenColumn = 0;
  std::vector<char> m_buffer = std::vector<char>(kBufferSize);
  char* m_token = m_buffer.data();
  int m_tokenLen = 0;
  int m_tokenLine = 0;
  const char* m_literalErrorAt = nullptr;
  std::string m_notes;
  std::vector<ErrorStruct> m_errors;

  void BeginText(const char* text, size_t len) {
    if (size_t bom = Utf8BomLength(text, len)) {
      text += bom;
      len -= bom;
    }
    m_cur = text;
    m_end = text + len;
    m_tokenStart = text;
    m_line = m_column = m_tokenColumn = m_tokenLine = m_tokenLen = 0;
    m_literalErrorAt = nullptr;
    m_notes.clear();
    m_errors.clear();
    m_token[0] = '\0';
  }

  std::string TokenText() const { return std::string(m_token, static_cast<size_t>(m_tokenLen)); }

  void GiveBackToken() {
    if (m_cur == m_tokenStart) return;
    m_cur = m_tokenStart;
    m_column = m_tokenColumn;
    m_line = m_tokenLine;
  }

  static COMPILE_STATE Keyword(const char* word, size_t len) {
    for (const OrvaneLexer::Keyword& k : OrvaneLexer::kKeywords)
      if (k.len == len && memcmp(k.text, word, len) == 0) return k.code;
    return CS_WORD;
  }

  void Advance() {
    if (*m_cur == '\n') {
      ++m_line;
      m_column = 0;
    } else {
      ++m_column;
    }
    ++m_cur;
  }

  void StoreByte(char c) {
    if (m_tokenLen >= 0 && m_tokenLen < kBufferSize - 1) m_token[m_tokenLen++] = c;
  }

  static bool IsBlank(char c) { return c == '\t' || c == '\r' || c == ' ' || c == '\n'; }

  static bool EndsWord(char c) { return strchr("\t\n \"%()*+,-;<=>?[]{}", c) != nullptr && c; }

  COMPILE_STATE ReadCommand(bool pathMode) {
    if (m_tokenLen < 0 || m_tokenLen > kBufferSize - 8) m_tokenLen = 0;
    while (m_cur < m_end && IsBlank(*m_cur)) Advance();
    if (m_cur >= m_end) {
      m_tokenStart = m_cur;
      // The end on a later line than the last token is a place of its own.
      if (m_line != m_tokenLine) m_tokenColumn = m_column;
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
    // An operator of one byte, optionally followed by one of two others.
    auto op = [&](COMPILE_STATE one, char second, COMPILE_STATE two, char third,
                  COMPILE_STATE three) {
      take();
      if (second && next_is(second)) {
        take();
        return two;
      }
      if (third && next_is(third)) {
        take();
        return three;
      }
      return one;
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
    static const char kSingles[] = ";,(){}[]~?";
    static const COMPILE_STATE kSingleCodes[] = {
        CS_SEMICOLON,   CS_COMMA,        CS_LEFT_PAREN,    CS_RIGHT_PAREN, CS_LEFT_BRACE,
        CS_RIGHT_BRACE, CS_LEFT_BRACKET, CS_RIGHT_BRACKET, CS_BIT_NOT,     CS_QUESTION};
    if (const char* single = c ? strchr(kSingles, c) : nullptr) {
      take();
      return kSingleCodes[single - kSingles];
    }
    switch (c) {
      case '=':
        take();
        if (m_cur >= m_end) return CS_END;
        if (next_is('=')) {
          take();
          return CS_EQUAL;
        }
        return CS_ASSIGN;
      case '!':
        return op(CS_NOT, '=', CS_NOT_EQUAL, 0, CS_NONE);
      case '+':
      case '-': {
        take();
        if (m_cur >= m_end) return CS_END;
        const bool plus = c == '+';
        if (next_is(c)) {
          take();
          return plus ? CS_INCREMENT : CS_DECREMENT;
        }
        if (next_is('=')) {
          take();
          return plus ? CS_ADD_ASSIGN : CS_SUB_ASSIGN;
        }
        return plus ? CS_ADD : CS_SUB;
      }
      case '*':
        return op(CS_MUL, '=', CS_MUL_ASSIGN, 0, CS_NONE);
      case '%':
        return op(CS_MOD, '=', CS_MOD_ASSIGN, 0, CS_NONE);
      case '^':
        return op(CS_BIT_XOR, '=', CS_BIT_XOR_ASSIGN, 0, CS_NONE);
      case '&':
        return op(CS_BIT_AND, '&', CS_AND, '=', CS_BIT_AND_ASSIGN);
      case '|':
        return op(CS_BIT_OR, '|', CS_OR, '=', CS_BIT_OR_ASSIGN);
      case '<':
      case '>': {
        const bool less = c == '<';
        take();
        if (next_is('=')) {
          take();
          return less ? CS_LESS_EQUAL : CS_GREATER_EQUAL;
        }
        if (next_is(c)) {
          take();
          if (next_is('=')) {
            take();
            return less ? CS_SHIFT_LEFT_ASSIGN : CS_SHIFT_RIGHT_ASSIGN;
          }
          return less ? CS_SHIFT_LEFT : CS_SHIFT_RIGHT;
        }
        return less ? CS_LESS : CS_GREATER;
      }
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

  // A word so far that takes a following "." as its own: a decimal integer,
  // digits after an optional "-" (not alone), or nothing yet.
  static bool IsDecimalInteger(const std::string& word) {
    const size_t digitsFrom = word.size() > 1 && word[0] == '-' ? 1 : 0;
    return word.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
  }

  // The keywords whose documentation the comments before them are.
  static bool StartsDeclaration(COMPILE_STATE st) {
    for (COMPILE_STATE d :
         {CS_IMPORT, CS_FUNCTION, CS_VAR, CS_CONST, CS_CLASS, CS_JIT, CS_LOGGER, CS_MODULE})
      if (st == d) return true;
    return false;
  }

  COMPILE_STATE ReadWord(bool pathMode) {
    const int start = m_tokenLen;
    while (m_cur < m_end && m_tokenLen < kMaxWord) {
      const char c = *m_cur;
      if (EndsWord(c)) break;
      if (c == ':') {
        if (m_cur + 1 < m_end && m_cur[1] == ':' && m_tokenLen + 2 <= kMaxWord) {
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
        if (c == '.' && !IsDecimalInteger(
                            std::string(m_token + start, static_cast<size_t>(m_tokenLen - start))))
          break;
      }
      if (c == '\r') {
        // Not stored; the CR of a CR LF has no column.
        const int column = m_column;
        Advance();
        if (m_cur < m_end && *m_cur == '\n') m_column = column;
        continue;
      }
      StoreByte(c);
      Advance();
    }
    m_token[m_tokenLen] = '\0';
    return Keyword(m_token + start, static_cast<size_t>(m_tokenLen - start));
  }

  // A string literal after its quote. One that the end of the text or the
  // length bound stops is malformed: said once over its opening quote.
  COMPILE_STATE ReadString() {
    m_tokenLen = 0;
    for (;;) {
      if (m_cur >= m_end || m_tokenLen >= kMaxString) {
        m_token[m_tokenLen] = '\0';
        if (m_tokenStart != m_literalErrorAt) {
          m_literalErrorAt = m_tokenStart;
          m_errors.push_back(
              ErrorStruct(m_tokenLine, m_tokenColumn, m_tokenColumn + 1,
                          m_tokenLen >= kMaxString ? "string is too long" : "missing '\"'"));
        }
        return CS_ERROR;
      }
      const char c = *m_cur;
      if (c == '"') {
        Advance();
        m_token[m_tokenLen] = '\0';
        return CS_STRING;
      }
      if (c == '\\' && m_cur + 1 < m_end) {
        const char* escapes = "\"\"\\\\//b\bf\fn\nr\rt\t";
        for (const char* e = escapes; *e; e += 2) {
          if (m_cur[1] == e[0]) {
            StoreByte(e[1]);
            Advance();
            Advance();
            goto next;
          }
        }
      }
      StoreByte(c);
      Advance();
    next:;
    }
  }

  // A character literal after its quote, read from the rules: one byte, or a
  // backslash and one of the letters n r t b f and a backslash, both kept as
  // they stand, then the closing quote. Anything else is malformed: what was
  // read stays consumed, and the error is raised once for the literal, even
  // when it is given back and read again.
  COMPILE_STATE ReadChar() {
    m_tokenLen = 0;
    if (m_cur == m_end) return MalformedChar();
    const char body = *m_cur;
    StoreByte(body);
    Advance();
    if (body == '\\') {
      if (m_cur == m_end) return MalformedChar();
      const char letter = *m_cur;
      Advance();
      if (std::string("nrtbf\\").find(letter) == std::string::npos) return MalformedChar();
      StoreByte(letter);
    }
    if (m_cur == m_end || *m_cur != '\'') return MalformedChar();
    Advance();
    m_token[m_tokenLen] = '\0';
    return CS_CHAR;
  }

  COMPILE_STATE MalformedChar() {
    m_token[m_tokenLen] = '\0';
    if (m_tokenStart != m_literalErrorAt) {
      m_literalErrorAt = m_tokenStart;
      const int start = m_tokenColumn < 0 ? 0 : m_tokenColumn;
      m_errors.push_back(ErrorStruct(m_line, start, m_column < start ? start : m_column,
                                     "single quoted can only contain one char"));
    }
    return CS_ERROR;
  }

  // Documentation comments, read from the rules over the rest of the text:
  // a "//" comment is its line up to the line feed, which it consumes, less
  // one carriage return at its end, and adds nothing when no line feed
  // follows; a "/*" comment is its body up to "*/", less the carriage return
  // of each CR LF in it, and swallows the rest of the text when none follows.
  // A comment of some bytes, once those carriage returns are gone, becomes a
  // line of the documentation.
  void ReadNotes() {
    const std::string rest(m_cur, static_cast<size_t>(m_end - m_cur));
    const size_t lf = rest.find('\n');
    if (lf == std::string::npos) return Consume(rest.size());
    std::string line = rest.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) AddNoteLine(line);
    Consume(lf + 1);
  }

  void ReadNotesMulLine() {
    const std::string rest(m_cur, static_cast<size_t>(m_end - m_cur));
    const size_t close = rest.find("*/");
    if (close == std::string::npos) return Consume(rest.size());
    if (close > 0) {
      std::string body = rest.substr(0, close);
      for (size_t at = 0; (at = body.find("\r\n", at)) != std::string::npos;) body.erase(at, 1);
      AddNoteLine(body);
    }
    Consume(close + 2);
  }

  void AddNoteLine(const std::string& line) {
    if (!m_notes.empty()) m_notes += '\n';
    m_notes += line;
  }

  void Consume(size_t bytes) {
    for (; bytes > 0; --bytes) Advance();
  }

  // The comment after a declaration, read from the rules: after the blanks
  // and tabs, only the rest of the line counts (up to a line feed, a carriage
  // return or the end). "//" takes all of it, even when that is nothing; "/*"
  // takes its body when "*/" closes it within the rest and is otherwise left
  // unread; anything else gives "". The result loses its trailing blanks.
  std::string ReadTrailingNote() {
    while (m_cur < m_end && (*m_cur == ' ' || *m_cur == '\t')) Advance();
    size_t restLen = 0;
    while (m_cur + restLen < m_end && m_cur[restLen] != '\n' && m_cur[restLen] != '\r') ++restLen;
    const std::string rest(m_cur, restLen);
    std::string note;
    size_t consumed = 0;
    if (rest.compare(0, 2, "//") == 0) {
      note = rest.substr(2);
      consumed = rest.size();
    } else if (rest.compare(0, 2, "/*") == 0) {
      const size_t close = rest.find("*/", 2);
      if (close != std::string::npos) {
        note = rest.substr(2, close - 2);
        consumed = close + 2;
      }
    }
    Consume(consumed);
    note.erase(note.find_last_not_of(" \t") + 1);
    return note;
  }

  COMPILE_STATE ReadCommandNoNotes() {
    m_tokenLen = 0;
    COMPILE_STATE st = ReadCommand(false);
    while (st == CS_NOTE || st == CS_MUL_NOTE) {
      m_tokenLen = 0;
      if (st == CS_NOTE)
        ReadNotes();
      else
        ReadNotesMulLine();
      st = ReadCommand(false);
      if (st != CS_NOTE && st != CS_MUL_NOTE && !StartsDeclaration(st)) m_notes.clear();
    }
    m_token[m_tokenLen] = '\0';
    return st;
  }
};

// Pieces that random texts are made of: every operator and its prefixes,
// comment and literal openers and closers, whole comments (an empty one
// among them), a declaration's end with a comment opened after it, escapes
// (an escaped quote in a character literal too), keywords and near keywords,
// numbers, qualified names, line breaks and lone carriage returns.
const char* const kPieces[] = {";",
                               ",",
                               "(",
                               ")",
                               "{",
                               "}",
                               "[",
                               "]",
                               "~",
                               "?",
                               "=",
                               "==",
                               "!",
                               "!=",
                               "+",
                               "++",
                               "+=",
                               "-",
                               "--",
                               "-=",
                               "*",
                               "*=",
                               "%",
                               "%=",
                               "^",
                               "^=",
                               "&",
                               "&&",
                               "&=",
                               "|",
                               "||",
                               "|=",
                               "<",
                               "<=",
                               "<<",
                               "<<=",
                               ">",
                               ">=",
                               ">>",
                               ">>=",
                               ":",
                               "::",
                               "/",
                               "//",
                               "/*",
                               "*/",
                               "; //",
                               ";\t/*",
                               "/=",
                               ".",
                               "\"",
                               "'",
                               "\\",
                               "\\n",
                               "\\\"",
                               "\\q",
                               "'a'",
                               "'\\n'",
                               "'ab'",
                               " ",
                               "  ",
                               "\t",
                               "\n",
                               "\r",
                               "\r\n",
                               "x",
                               "abc",
                               "Node1",
                               "a::b",
                               "3",
                               "3.14",
                               "1.",
                               "0x1F",
                               "0b10",
                               "0o7",
                               "-5",
                               "true",
                               "null",
                               "var",
                               "Var",
                               "vars",
                               "function",
                               "class",
                               "const",
                               "catch",
                               "case",
                               "foreach_reverse",
                               "foreach_del",
                               "@jit",
                               "@logger",
                               "import",
                               "module",
                               "do",
                               "if",
                               "lib/net/util.ov",
                               "\xc3\xb1",
                               "\xff",
                               "\x80",
                               "#",
                               "$",
                               "`",
                               "@",
                               "'\\''",
                               "// doc\n",
                               "/**/"};

std::string RandomText(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(0, 40);
  std::uniform_int_distribution<size_t> piece(0, sizeof kPieces / sizeof kPieces[0] - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> percent(0, 99);
  std::string text;
  for (int n = count(rng); n > 0; --n) {
    if (percent(rng) < 8)
      text += static_cast<char>(byte(rng));  // any byte, NUL included
    else
      text += kPieces[piece(rng)];
  }
  return text;
}

// Both lexers in the same state, as far as the parser can see it.
void ExpectSame(const Compile& c, const ReferenceLexer& r, const char* base,
                const std::string& what) {
  ASSERT_EQ(c.TokenText(), r.TokenText()) << what;
  ASSERT_EQ(c.m_cur - base, r.m_cur - base) << what;
  ASSERT_EQ(c.m_tokenStart - base, r.m_tokenStart - base) << what;
  ASSERT_EQ(c.m_line, r.m_line) << what;
  ASSERT_EQ(c.m_column, r.m_column) << what;
  ASSERT_EQ(c.m_tokenColumn, r.m_tokenColumn) << what;
  ASSERT_EQ(c.m_tokenLine, r.m_tokenLine) << what;
  ASSERT_EQ(c.m_notes, r.m_notes) << what;
  ASSERT_EQ(c.m_errors.size(), r.m_errors.size()) << what;
  for (size_t i = 0; i < c.m_errors.size(); ++i) {
    ASSERT_EQ(c.m_errors[i].line, r.m_errors[i].line) << what;
    ASSERT_EQ(c.m_errors[i].startCol, r.m_errors[i].startCol) << what;
    ASSERT_EQ(c.m_errors[i].endCol, r.m_errors[i].endCol) << what;
    ASSERT_EQ(c.m_errors[i].message, r.m_errors[i].message) << what;
  }
}

TEST(LexerReference, RandomTextsAndReadSequences) {
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int> percent(0, 99);
  Compile c(nullptr);
  ReferenceLexer r;
  for (int round = 0; round < 4000; ++round) {
    const std::string text = RandomText(rng);
    // Exactly the text's bytes, so that a read past the end is caught.
    std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
    text.copy(buf.get(), text.size());
    c.BeginText(buf.get(), text.size());
    r.BeginText(buf.get(), text.size());
    for (int step = 0; step < 200; ++step) {
      const std::string what = "text \"" + EscapedText(text) + "\" step " + std::to_string(step);
      const int pick = percent(rng);
      if (pick < 25) {
        c.GiveBackToken();
        r.GiveBackToken();
      } else if (pick < 28) {
        // The comment after a declaration's ";", perhaps given back after.
        ASSERT_EQ(c.ReadTrailingNote(), r.ReadTrailingNote()) << what;
      } else if (pick < 30) {
        // A path-mode read, as after "import".
        c.m_tokenLen = 0;
        r.m_tokenLen = 0;
        ASSERT_EQ(c.ReadCommand(true), r.ReadCommand(true)) << what;
      } else {
        const COMPILE_STATE got = c.ReadCommandNoNotes();
        ASSERT_EQ(got, r.ReadCommandNoNotes()) << what;
        if (got == CS_END && percent(rng) < 50) break;
        // A ";" is where a declaration reader looks for a comment on the
        // rest of its line.
        if (got == CS_SEMICOLON && percent(rng) < 50) {
          ExpectSame(c, r, buf.get(), what);
          ASSERT_EQ(c.ReadTrailingNote(), r.ReadTrailingNote()) << what << " after \";\"";
        }
      }
      ExpectSame(c, r, buf.get(), what);
    }
  }
}

// Every keyword, and every word one edit away from one, is classified as
// the linear search over the keyword list classifies it.
TEST(LexerReference, KeywordLookup) {
  std::vector<std::string> words = {"", "a", "@", "@j", "foreach_reverse_", "xxxxxxxxxxxxxxxxxx"};
  for (const OrvaneLexer::Keyword& k : OrvaneLexer::kKeywords) {
    const std::string w = k.text;
    words.push_back(w);
    for (size_t i = 0; i <= w.size(); ++i) {
      words.push_back(w.substr(0, i));
      words.push_back(w.substr(i));
      for (char ch : std::string("aeiouxz_@:")) {
        words.push_back(w.substr(0, i) + ch + w.substr(i));
        if (i < w.size()) {
          std::string changed = w;
          changed[i] = ch;
          words.push_back(changed);
        }
      }
    }
  }
  for (const std::string& w : words)
    EXPECT_EQ(OrvaneLexer::KeywordCode(w.data(), w.size()),
              ReferenceLexer::Keyword(w.data(), w.size()))
        << w;
  EXPECT_EQ(OrvaneLexer::KeywordCode(nullptr, 3), CS_WORD);
}

}  // namespace
