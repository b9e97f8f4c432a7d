// The formatter's tokenizer against the analyzer's lexer. Random texts of
// operators, words, numbers and paths (with blanks, line breaks, carriage
// returns, stray bytes and a few comments and literals between them, cut
// anywhere) are read token by token by both, each read in the same mode.
// Where the two are meant to read alike they must give the same code, the
// same text, the same start and the same end. Where they are meant to differ,
// each is held to the difference the layout relies on:
//  - a comment: the lexer consumes its opener (storing "/"), the formatter
//    consumes nothing and tells a block comment that closes on its own line
//    from one that does not; both then pass over it to the same place;
//  - a literal: the formatter keeps it as written, quotes and escapes
//    included; past a malformed character literal the two may stand apart
//    (the formatter copies the rest of the text from its start anyway);
//  - ".": the formatter stores it;
//  - "=", "+", "-" or "/" as the last byte of the text: CS_END for the
//    lexer, the operator's own code for the formatter, which then copies it;
//  - a line break: CS_NEW_LINE from the formatter when it is asked for them;
//  - keywords that the formatter does not lay out are words to it, and
//    "foreach_reverse" is "foreach";
//  - in path mode the formatter still sees "//", "/*" and "/=".
// A failure prints the text (escaped), the read and the mode.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "Compile.h"
#include "CompileFormat.h"
#include "EscapedText.h"
#include "LexerTables.h"

namespace {

// The formatter's code for the comment that opens at p ("//" or "/*").
COMPILE_STATE FormatterCommentCode(const char* p, const char* end) {
  if (p[1] == '/') return CS_NOTE;
  for (const char* q = p + 2; q + 1 < end && *q != '\n' && *q != '\r'; ++q)
    if (q[0] == '*' && q[1] == '/') return CS_MUL_NOTE_LINE;
  return CS_MUL_NOTE;
}

bool StartsWith(const char* p, const char* end, const char* prefix) {
  const size_t n = strlen(prefix);
  return static_cast<size_t>(end - p) >= n && memcmp(p, prefix, n) == 0;
}

// The text as a failure prints it; a long one is cut (the named cases
// print it whole in the source).
std::string Shown(const std::string& text) {
  const size_t kShown = 400;
  if (text.size() <= kShown) return EscapedText(text);
  return EscapedText(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The two tokenizers over one text: the lexer of one Compile, and the
// formatter of another, so that neither overwrites the other's token.
class Twins {
 public:
  Twins() : m_format(&m_formatOwner) {}

  // Reads the whole text; before each read, pathMode() says the mode.
  template <typename PathMode>
  void ReadAll(const std::string& text, bool reportNewLine, PathMode pathMode) {
    // Exactly the text's bytes, so that a read past the end is caught.
    std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
    text.copy(buf.get(), text.size());
    const char* const base = buf.get();
    const char* const end = base + text.size();
    m_lexer.BeginText(base, text.size());
    m_format.m_text = base;
    m_format.m_cur = m_lexer.m_cur;
    m_format.m_start = m_lexer.m_cur;
    m_format.m_end = end;
    m_format.m_reportNewLine = reportNewLine;
    const std::string shown = "text \"" + Shown(text) + "\" read ";
    for (int read = 0;; ++read) {
      const bool path = pathMode();
      const std::string what = shown + std::to_string(read) + (path ? " in path mode" : "") +
                               (reportNewLine ? " reporting line breaks" : "");
      ASSERT_EQ(m_format.m_cur, m_lexer.m_cur) << what;
      const char* const from = m_lexer.m_cur;
      m_lexer.m_tokenLen = 0;
      const COMPILE_STATE a = m_lexer.ReadCommand(path);
      COMPILE_STATE f = m_format.ReadCommand(path);
      const char* const start = m_lexer.m_tokenStart;
      if (f == CS_NEW_LINE) {
        // Reported at the first byte after the blanks, which held a line
        // feed; the token there comes with the next read.
        ASSERT_TRUE(reportNewLine) << what;
        ASSERT_EQ(m_format.m_cur - base, start - base) << what;
        ASSERT_NE(memchr(from, '\n', static_cast<size_t>(start - from)), nullptr) << what;
        f = m_format.ReadCommand(path);
      }
      ASSERT_EQ(m_format.m_start - base, start - base) << what;
      const std::string lexerText = m_lexer.TokenText();
      const std::string formatText(m_format.m_token, static_cast<size_t>(m_format.m_tokenLen));
      const std::string written(start, static_cast<size_t>(m_lexer.m_cur - start));

      if (path && (StartsWith(start, end, "//") || StartsWith(start, end, "/*") ||
                   StartsWith(start, end, "/="))) {
        // A word to the lexer, a comment or "/=" to the formatter.
        ASSERT_EQ(a, CS_WORD) << what;
        ASSERT_EQ(f, start[1] == '=' ? CS_DIV_ASSIGN : FormatterCommentCode(start, end)) << what;
        m_format.m_cur = m_lexer.m_cur;
      } else if (a == CS_NOTE || a == CS_MUL_NOTE) {
        ASSERT_EQ(f, FormatterCommentCode(start, end)) << what;
        ASSERT_EQ(m_format.m_cur, start) << what;
        // Both pass over the comment to the same place: the lexer through
        // the line feed of a line comment, the formatter up to its line end.
        if (a == CS_NOTE)
          m_lexer.ReadNotes();
        else
          m_lexer.ReadNotesMulLine();
        const char* lexerEnd = m_lexer.m_cur;
        if (a == CS_NOTE && lexerEnd[-1] == '\n') {
          --lexerEnd;
          if (lexerEnd[-1] == '\r') --lexerEnd;
        }
        ASSERT_EQ(m_format.CommentEnd(start) - base, lexerEnd - base) << what;
        m_format.m_cur = m_lexer.m_cur;
      } else if (start < end && *start == '"') {
        // Strings: the same code and end; the formatter's text as written.
        ASSERT_EQ(f, a) << what;
        ASSERT_EQ(m_format.m_cur - base, m_lexer.m_cur - base) << what;
        if (a == CS_STRING) {
          ASSERT_EQ(formatText, written) << what;
        }
      } else if (start < end && *start == '\'') {
        ASSERT_EQ(f, a) << what;
        if (a == CS_CHAR) {
          ASSERT_EQ(m_format.m_cur - base, m_lexer.m_cur - base) << what;
          ASSERT_EQ(formatText, written) << what;
          ASSERT_EQ(lexerText, written.substr(1, written.size() - 2)) << what;
        }
        m_format.m_cur = m_lexer.m_cur;
      } else if (a == CS_END && start < end) {
        // An operator cut off by the end of the text.
        const COMPILE_STATE own = *start == '='   ? CS_ASSIGN
                                  : *start == '+' ? CS_ADD
                                  : *start == '-' ? CS_SUB
                                  : *start == '/' ? CS_DIV
                                                  : CS_NONE;
        ASSERT_NE(own, CS_NONE) << what;
        ASSERT_EQ(start + 1, end) << what;
        ASSERT_EQ(f, own) << what;
        ASSERT_EQ(formatText, lexerText) << what;
        ASSERT_EQ(m_format.m_cur, end) << what;
      } else {
        // A word's code by the formatter's keyword table, which leaves some
        // keywords to be plain words.
        ASSERT_EQ(f, OrvaneLexer::KeywordCode(lexerText.data(), lexerText.size()) == a
                         ? CompileFormat::CheckCommand(lexerText.data(), lexerText.size())
                         : a)
            << what;
        ASSERT_EQ(formatText, a == CS_DOT ? "." : lexerText) << what;
        ASSERT_EQ(m_format.m_cur - base, m_lexer.m_cur - base) << what;
      }
      if (a == CS_END) break;
    }
  }

 private:
  Compile m_lexer{nullptr};
  Compile m_formatOwner{nullptr};
  CompileFormat m_format;
};

// Every operator and some runs of operator bytes; words with the bytes that
// do not end a word, qualified names and keywords; numbers in every base,
// with points; paths; blanks and line breaks; a few comments and literals.
const char* const kOperators[] = {
    ";",  ",",  "(",  ")",  "{",  "}",  "[",  "]",   "~",   "?",    "=",   "==",  "!", "!=",
    "+",  "++", "+=", "-",  "--", "-=", "*",  "*=",  "%",   "%=",   "^",   "^=",  "&", "&&",
    "&=", "|",  "||", "|=", "<",  "<=", "<<", "<<=", ">",   ">=",   ">>",  ">>=", ":", "::",
    "/",  "/=", ".",  "=>", "<>", "!!", "->", "+++", "<<<", ">>>=", "&&&", "|||", "=="};
const char* const kWords[] = {"x",    "abc",     "Node1", "_a",       "a::b",
                              "::x",  "a:b",     "a::",   "a!",       "x&&y",
                              "a|b",  "a^b",     "a~b",   "a'b",      "a\\b",
                              "a`b",  "a#$@",    "@",     "\xc3\xb1", "\xff",
                              "a\rb", "a\x01",   "Var",   "vars",     "foreach_reverse_",
                              "true", "false",   "null",  "if",       "else",
                              "@jit", "@logger", "@jitx"};
const char* const kNumbers[] = {"0",    "3",   "42",   "3.14", "1.",     ".5",    "1.2.3",
                                "-5",   "-.5", "0x1F", "0X1F", "0x1F.a", "0b101", "0b2",
                                "0o17", "0o8", "0x",   "12.a", "3.14.x", "1e5",   "4294967296"};
const char* const kPaths[] = {
    "lib/net/util.ov", "../a/b.ov", "/abs/x.ov", "a//b", "a/*b*/c", "a/=b", "./x", "a.b.c", "dir/",
    "a/b::c",          "x/y:z",     "p\r/q",     "/",    "//",      "/*"};
const char* const kBlanks[] = {" ", "  ", "\t", "\n", "\r\n", "\r", " \n\t"};
const char* const kOthers[] = {"// note\n", "//\r\n", "// end",    "/* c */",    "/* a\nb */",
                               "/* open",   "/**/",   "\"a\\tb\"", "\"x\\\"y\"", "\"open",
                               "\"a\\",     "''",     "'a'",       "'\\n'",      "'ab'",
                               "'\\q'",     "'",      "\"\""};

template <size_t N>
const char* Pick(const char* const (&table)[N], std::mt19937& rng) {
  return table[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

std::string RandomText(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(0, 30);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> byte(0, 255);
  const char kOperatorBytes[] = "=!+-*/%^&|<>:~?;,()[]{}.";
  std::string text;
  for (int n = count(rng); n > 0; --n) {
    const int kind = percent(rng);
    if (kind < 20) {
      text += Pick(kOperators, rng);
    } else if (kind < 28) {
      for (int k = 1 + percent(rng) % 4; k > 0; --k)
        text += kOperatorBytes[percent(rng) % (sizeof kOperatorBytes - 1)];
    } else if (kind < 43) {
      text += Pick(kWords, rng);
    } else if (kind < 50) {
      text += OrvaneLexer::kKeywords[percent(rng) % (sizeof OrvaneLexer::kKeywords /
                                                     sizeof OrvaneLexer::kKeywords[0])]
                  .text;
    } else if (kind < 63) {
      text += Pick(kNumbers, rng);
    } else if (kind < 71) {
      text += Pick(kPaths, rng);
    } else if (kind < 89) {
      text += Pick(kBlanks, rng);
    } else if (kind < 94) {
      text += Pick(kOthers, rng);
    } else {
      text += static_cast<char>(byte(rng));  // any byte, NUL included
    }
  }
  return text;
}

TEST(TokenizerTwins, RandomTextsReadAlike) {
  std::mt19937 rng(31415926);
  std::uniform_int_distribution<int> percent(0, 99);
  Twins twins;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(rng);
    const bool reportNewLine = percent(rng) < 50;
    // Mostly plain reads, a quarter in path mode as after "import".
    twins.ReadAll(text, reportNewLine, [&] { return percent(rng) < 25; });
    if (HasFatalFailure()) return;
  }
}

// The cases the rules name, and words at the length limit, where "::" no
// longer fits: each read in both modes.
TEST(TokenizerTwins, NamedCasesReadAlike) {
  const std::string longWord(Compile::MAX_WORD_LEN + 3, 'a');
  const std::string texts[] = {"a!=b",
                               "a != b",
                               "x&&y",
                               "3.14 obj.name 1.2.3 0x1F.a",
                               "a::b a:b ::x",
                               "x =",
                               "x +",
                               "x -",
                               "x /",
                               "x <",
                               "x !",
                               "a<<=b>>=c<<d>>e",
                               "import lib/net/util.ov",
                               longWord + "+b",
                               longWord.substr(0, Compile::MAX_WORD_LEN - 1) + "::x",
                               longWord.substr(0, Compile::MAX_WORD_LEN - 2) + "::x",
                               longWord.substr(0, 5) + "3.14" + longWord};
  Twins twins;
  for (const std::string& text : texts) {
    for (bool path : {false, true}) {
      twins.ReadAll(text, false, [path] { return path; });
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
