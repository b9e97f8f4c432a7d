// The lexer of Compile: token codes, texts, lines and byte columns, literal
// classes, documentation comments and trailing comments.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CaseNames.h"
#include "CompileDump.h"

namespace {

struct TokenCase {
  const char* name;
  const char* text;
  const char* tokens;  // DumpTokens of text
};
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

const TokenCase kTokenCases[] = {
    // "!" and "&" do not end a word.
    {"bang inside a word", "a!=b",
     "WORD \"a!\" 0:0-2\nASSIGN \"=\" 0:2-3\nWORD \"b\" 0:3-4\nEND \"\" 0:3-4\n"},
    {"not equal", "a != b",
     "WORD \"a\" 0:0-1\nNOT_EQUAL \"!=\" 0:2-4\nWORD \"b\" 0:5-6\nEND \"\" 0:5-6\n"},
    {"and inside a word", "x&&y", "WORD \"x&&y\" 0:0-4\nEND \"\" 0:0-4\n"},
    // A decimal integer takes its point, anything else stops at ".".
    {"numbers and members", "3.14 obj.name 0x1F.a 1.2.3",
     "WORD \"3.14\" 0:0-4\nWORD \"obj\" 0:5-8\nDOT \"\" 0:8-9\nWORD \"name\" 0:9-13\n"
     "WORD \"0x1F\" 0:14-18\nDOT \"\" 0:18-19\nWORD \"a\" 0:19-20\n"
     "WORD \"1.2\" 0:21-24\nDOT \"\" 0:24-25\nWORD \"3\" 0:25-26\nEND \"\" 0:25-26\n"},
    {"numbers in every base", "10 0b101 0o17 0xfF 1. -5",
     "WORD \"10\" 0:0-2\nWORD \"0b101\" 0:3-8\nWORD \"0o17\" 0:9-13\nWORD \"0xfF\" 0:14-18\n"
     "WORD \"1.\" 0:19-21\nSUB \"-\" 0:22-23\nWORD \"5\" 0:23-24\nEND \"\" 0:23-24\n"},
    {"colons", "a::b a:b ::x",
     "WORD \"a::b\" 0:0-4\nWORD \"a\" 0:5-6\nCOLON \":\" 0:6-7\nWORD \"b\" 0:7-8\nWORD \"::x\" "
     "0:9-12\n"
     "END \"\" 0:9-12\n"},
    {"keywords are whole and case-sensitive", "var Var vars @jit @logger foreach_reverse",
     "VAR \"var\" 0:0-3\nWORD \"Var\" 0:4-7\nWORD \"vars\" 0:8-12\nJIT \"@jit\" 0:13-17\n"
     "LOGGER \"@logger\" 0:18-25\nFOREACH_REVERSE \"foreach_reverse\" 0:26-41\nEND \"\" 0:26-41\n"},
    {"true false null are words", "true false null",
     "WORD \"true\" 0:0-4\nWORD \"false\" 0:5-10\nWORD \"null\" 0:11-15\nEND \"\" 0:11-15\n"},
    {"operators, longest first",
     "<<= >>= << >> <= >= == != && || &= |= ^= += -= *= /= %= ++ -- ~ ? ^",
     "SHIFT_LEFT_ASSIGN \"<<=\" 0:0-3\nSHIFT_RIGHT_ASSIGN \">>=\" 0:4-7\nSHIFT_LEFT \"<<\" 0:8-10\n"
     "SHIFT_RIGHT \">>\" 0:11-13\nLESS_EQUAL \"<=\" 0:14-16\nGREATER_EQUAL \">=\" 0:17-19\n"
     "EQUAL \"==\" 0:20-22\nNOT_EQUAL \"!=\" 0:23-25\nAND \"&&\" 0:26-28\nOR \"||\" 0:29-31\n"
     "BIT_AND_ASSIGN \"&=\" 0:32-34\nBIT_OR_ASSIGN \"|=\" 0:35-37\nBIT_XOR_ASSIGN \"^=\" 0:38-40\n"
     "ADD_ASSIGN \"+=\" 0:41-43\nSUB_ASSIGN \"-=\" 0:44-46\nMUL_ASSIGN \"*=\" 0:47-49\n"
     "DIV_ASSIGN \"/=\" 0:50-52\nMOD_ASSIGN \"%=\" 0:53-55\nINCREMENT \"++\" 0:56-58\n"
     "DECREMENT \"--\" 0:59-61\nBIT_NOT \"~\" 0:62-63\nQUESTION \"?\" 0:64-65\nBIT_XOR \"^\" "
     "0:66-67\n"
     "END \"\" 0:66-67\n"},
    {"punctuation", "f(a,[b]){c;}",
     "WORD \"f\" 0:0-1\nLEFT_PAREN \"(\" 0:1-2\nWORD \"a\" 0:2-3\nCOMMA \",\" 0:3-4\n"
     "LEFT_BRACKET \"[\" 0:4-5\nWORD \"b\" 0:5-6\nRIGHT_BRACKET \"]\" 0:6-7\nRIGHT_PAREN \")\" "
     "0:7-8\n"
     "LEFT_BRACE \"{\" 0:8-9\nWORD \"c\" 0:9-10\nSEMICOLON \";\" 0:10-11\nRIGHT_BRACE \"}\" "
     "0:11-12\n"
     "END \"\" 0:11-12\n"},
    // "=", "+", "-" and "/" as the last byte end the text; "<" keeps its code.
    {"assign at the end", "x =", "WORD \"x\" 0:0-1\nEND \"=\" 0:2-3\n"},
    {"plus at the end", "x+", "WORD \"x\" 0:0-1\nEND \"+\" 0:1-2\n"},
    {"minus at the end", "x-", "WORD \"x\" 0:0-1\nEND \"-\" 0:1-2\n"},
    {"slash at the end", "x /", "WORD \"x\" 0:0-1\nEND \"/\" 0:2-3\n"},
    {"less at the end", "x <", "WORD \"x\" 0:0-1\nLESS \"<\" 0:2-3\nEND \"\" 0:2-3\n"},
    {"star at the end", "*", "MUL \"*\" 0:0-1\nEND \"\" 0:0-1\n"},
    {"strings and escapes", "\"a\\tb\" \"a\\qb\" \"\" \"\\\"\\\\\\/\\b\\f\\n\\r\"",
     "STRING \"a\\tb\" 0:0-6\nSTRING \"a\\\\qb\" 0:7-13\nSTRING \"\" 0:14-16\n"
     "STRING \"\\\"\\\\/\\x08\\x0c\\n\\r\" 0:17-33\nEND \"\" 0:17-33\n"},
    {"string with a line feed", "s = \"x\ny\"; z",
     "WORD \"s\" 0:0-1\nASSIGN \"=\" 0:2-3\nSTRING \"x\\ny\" 0:4-1:2\nSEMICOLON \";\" 1:2-3\n"
     "WORD \"z\" 1:4-5\nEND \"\" 1:4-5\n"},
    // The end of the text is on the line where the reading stopped.
    {"unterminated string", "a \"bc\nd",
     "WORD \"a\" 0:0-1\nERROR \"bc\\nd\" 0:2-1:1\nEND \"\" 1:1-1\n"},
    {"character literals", "'a' '\\n' ''' 'ab' '\\''",
     "CHAR \"a\" 0:0-3\nCHAR \"\\\\n\" 0:4-8\nCHAR \"'\" 0:9-12\nERROR \"a\" 0:13-15\nWORD \"b'\" "
     "0:15-17\n"
     "ERROR \"\\\\\" 0:18-21\nERROR \"\" 0:21-22\nEND \"\" 0:21-22\n"},
    {"comments are documentation before a declaration", "// one\n// two\nfunction f",
     "FUNCTION \"function\" 2:0-8 notes=\" one\\n two\"\nWORD \"f\" 2:9-10\nEND \"\" 2:9-10\n"},
    {"comments before anything else are dropped", "// one\nx = 1",
     "WORD \"x\" 1:0-1\nASSIGN \"=\" 1:2-3\nWORD \"1\" 1:4-5\nEND \"\" 1:4-5\n"},
    {"block comment documentation", "/* a\r\n b */\n\n// c\r\n//\r\nclass",
     "CLASS \"class\" 5:0-5 notes=\" a\\n b \\n c\"\nEND \"\" 5:0-5\n"},
    {"empty comments add nothing", "//\n/**/var", "VAR \"var\" 1:4-7\nEND \"\" 1:4-7\n"},
    // The end keeps the column of the last token read, here the comment's.
    {"comment without line feed", "var // tail", "VAR \"var\" 0:0-3\nEND \"\" 0:4-11\n"},
    {"unclosed block comment", "a /* b", "WORD \"a\" 0:0-1\nEND \"\" 0:2-6\n"},
    {"comment columns", "a = 1; /* c */ b",
     "WORD \"a\" 0:0-1\nASSIGN \"=\" 0:2-3\nWORD \"1\" 0:4-5\nSEMICOLON \";\" 0:5-6\nWORD \"b\" "
     "0:15-16\n"
     "END \"\" 0:15-16\n"},
    // Columns are bytes: a tab is one, UTF-8 counts its bytes; the carriage
    // return of a CR LF belongs to the line break, so a word before it ends
    // where it ends with LF alone.
    {"crlf, tabs and utf-8",
     "a\r\nb\tc\r\n  \xc3\xb1"
     "ame = 1",
     "WORD \"a\" 0:0-1\nWORD \"b\" 1:0-1\nWORD \"c\" 1:2-3\nWORD \"\xc3\xb1"
     "ame\" 2:2-7\n"
     "ASSIGN \"=\" 2:8-9\nWORD \"1\" 2:10-11\nEND \"\" 2:10-11\n"},
    // A lone carriage return inside a word is not stored and is one column.
    {"lone cr inside a word", "a\rb c", "WORD \"ab\" 0:0-3\nWORD \"c\" 0:4-5\nEND \"\" 0:4-5\n"},
    {"word bytes", "a#$@`\\'x", "WORD \"a#$@`\\\\'x\" 0:0-8\nEND \"\" 0:0-8\n"},
};

class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, Tokens) {
  const TokenCase& tc = GetParam();
  EXPECT_EQ(DumpTokens(tc.text), tc.tokens) << tc.name;
}

INSTANTIATE_TEST_SUITE_P(Lexer, TokenTable, ::testing::ValuesIn(kTokenCases),
                         CaseNames(kTokenCases, &TokenCase::name));

TEST(Lexer, PathModeKeepsSlashesAndDots) {
  Compile c(nullptr);
  const std::string text = "lib/net/util.ov x";
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommand(true), CS_WORD);
  EXPECT_EQ(c.TokenText(), "lib/net/util.ov");
  c.m_tokenLen = 0;
  EXPECT_EQ(c.ReadCommand(false), CS_WORD);
  EXPECT_EQ(c.TokenText(), "x");
}

TEST(Lexer, CharacterLiteralErrorRange) {
  Compile c(nullptr);
  c.Init("  'ab';");
  ASSERT_GE(c.m_errors.size(), 1u);
  EXPECT_EQ(DumpErrors(c).substr(0, DumpErrors(c).find('\n') + 1),
            "error 0:2-4 \"single quoted can only contain one char\"\n");
}

TEST(Lexer, CheckNum) {
  struct {
    const char* text;
    int kind;
  } cases[] = {
      {"false", 6}, {"true", 7}, {"null", 8}, {"", 1},      {"0", 1},     {"123", 1},  {"0x10", 4},
      {"0xaF", 4},  {"0xg", 0},  {"0X10", 0}, {"0b101", 2}, {"0b2", 0},   {"0o17", 3}, {"0o8", 0},
      {"0x", 0},    {"3.14", 5}, {"1.", 5},   {"-.5", 5},   {".5", 0},    {"-", 0},    {"-5", 1},
      {"1.2.3", 0}, {"1e5", 0},  {"abc", 0},  {"Null", 0},  {"truex", 0}, {"--5", 0},
  };
  for (const auto& tc : cases)
    EXPECT_EQ(Compile::CheckNum(tc.text, strlen(tc.text)), tc.kind) << tc.text;

  Compile c(nullptr);
  c.BeginText("0b11", 4);
  c.ReadCommandNoNotes();
  EXPECT_EQ(c.CheckNum(), 2);
  EXPECT_EQ(c.CheckNum("7"), 1);
}

TEST(Lexer, IsLongLiteral) {
  struct {
    const char* text;
    bool isLong;
  } cases[] = {
      {"4294967295", false},
      {"4294967296", true},
      {"-4294967296", true},
      {"0xffffffff", false},
      {"0x100000000", true},
      {"0XFFFFFFFFF", true},
      {"0b100000000000000000000000000000000", true},
      {"0o37777777777", false},
      {"12.5", false},
      // 2^64 and beyond wrap in 64 bits; they are long all the same.
      {"18446744073709551616", true},
      {"0x10000000000000000", true},
      {"99999999999999999999999999", true},
  };
  for (const auto& tc : cases)
    EXPECT_EQ(Compile::IsLongLiteral(tc.text, strlen(tc.text)), tc.isLong) << tc.text;
  Compile c(nullptr);
  c.BeginText("5000000000", 10);
  c.ReadCommandNoNotes();
  EXPECT_TRUE(c.IsLongLiteral());
}

TEST(Lexer, TrailingNote) {
  struct {
    const char* text;
    const char* note;
    const char* next;  // what the read position is on afterwards
  } cases[] = {
      {" // the count   \nx", " the count", "\nx"},
      {"\t/* c  */ x", " c", " x"},
      {" //\nx", "", "\nx"},
      {" //\r\nx", "", "\r\nx"},
      {" /* open\n */", "", "/* open\n */"},
      {" x", "", "x"},
      {" // end", " end", ""},
      {"/*/ x", "", "/*/ x"},
  };
  for (const auto& tc : cases) {
    Compile c(nullptr);
    const std::string text = tc.text;
    c.BeginText(text.data(), text.size());
    EXPECT_EQ(c.ReadTrailingNote(), tc.note) << tc.text;
    EXPECT_EQ(std::string(c.m_cur, c.m_end), tc.next) << tc.text;
  }
}

// The end of the text is a token of its own: giving it back must not rewind
// to the token before it.
TEST(Lexer, EndGivenBackStaysAtTheEnd) {
  Compile c(nullptr);
  const std::string text = "class C { virtual";
  c.BeginText(text.data(), text.size());
  COMPILE_STATE st;
  while ((st = c.ReadCommandNoNotes()) != CS_END) {
  }
  // The column of the token stays that of the last real token, as error
  // ranges at the end of the text expect it.
  EXPECT_EQ(c.m_tokenColumn, 10);
  EXPECT_EQ(c.m_column, 17);
  c.GiveBackToken();
  EXPECT_EQ(c.m_cur, c.m_end);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_END);
  EXPECT_EQ(c.m_cur, c.m_end);
}

// Giving the end back moves nothing: the column stays that of the read
// position, so an error raised at the end after it covers the last token
// like one raised before it.
TEST(Lexer, EndGivenBackKeepsTheColumn) {
  Compile c(nullptr);
  const std::string text = "return  ";
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_RETURN);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_END);
  c.GiveBackToken();
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_END);
  c.AddTokenError("at the end");
  EXPECT_EQ(DumpErrors(c), "error 0:0-8 \"at the end\"\n");
}

// A malformed character literal given back and read again is one error.
TEST(Lexer, MalformedLiteralReadTwiceIsReportedOnce) {
  Compile c(nullptr);
  const std::string text = "'ab' 'cd'";
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  c.GiveBackToken();
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  c.ReadCommandNoNotes();  // "b'"
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  EXPECT_EQ(DumpErrors(c),
            "error 0:0-2 \"single quoted can only contain one char\"\n"
            "error 0:5-7 \"single quoted can only contain one char\"\n");
  // A new parse reports it again.
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  EXPECT_EQ(c.m_errors.size(), 1u);

  // So is an unterminated string literal.
  const std::string unterminated = "x \"abc";
  c.BeginText(unterminated.data(), unterminated.size());
  c.ReadCommandNoNotes();
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  c.GiveBackToken();
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  EXPECT_EQ(DumpErrors(c), "error 0:2-3 \"missing '\\\"'\"\n");
}

// A token given back after it spanned a line break restores its line.
TEST(Lexer, GiveBackRestoresTheLine) {
  Compile c(nullptr);
  const std::string text = "return \"a\nb\";\nx";
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_RETURN);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_STRING);
  EXPECT_EQ(c.m_line, 1);
  c.GiveBackToken();
  EXPECT_EQ(c.m_line, 0);
  EXPECT_EQ(c.m_column, 7);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_STRING);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_SEMICOLON);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_WORD);
  EXPECT_EQ(c.m_line, 2);
  EXPECT_EQ(c.m_tokenColumn, 0);
}

// Literals cut off by the end of the text stop there, also when the text
// has no terminating NUL after it.
TEST(Lexer, LiteralsAtTheEndOfAnExactBuffer) {
  const char* texts[] = {"'",  "'\\", "'a", "'\\n", "\"", "\"abc\\", "x = '", "/", "/*", "/* *",
                         "//", ":",   "a:", "0x",   "1.", "<<",      ">>",    "&", "|",  "!"};
  for (const char* t : texts) {
    const size_t len = strlen(t);
    std::unique_ptr<char[]> buf(new char[len]);
    memcpy(buf.get(), t, len);
    Compile c(nullptr);
    c.BeginText(buf.get(), len);
    int n = 0;
    while (c.ReadCommandNoNotes() != CS_END) ASSERT_LT(++n, 10) << t;
    EXPECT_EQ(c.m_cur, c.m_end) << t;
  }
}

TEST(Lexer, CharacterLiteralCutOffByTheEnd) {
  Compile c(nullptr);
  c.Init("x; '\\");
  EXPECT_EQ(DumpErrors(c),
            "error 0:0-1 \"missing ';'\"\n"
            "error 0:3-5 \"single quoted can only contain one char\"\n"
            "error 0:0-5 \"missing ';'\"\n");
}

TEST(Lexer, LongWordIsCutAndContinues) {
  std::string text(Compile::MAX_WORD_LEN + 10, 'a');
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_WORD);
  EXPECT_EQ(c.m_tokenLen, Compile::MAX_WORD_LEN);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_WORD);
  EXPECT_EQ(c.m_tokenLen, 10);
  EXPECT_EQ(c.m_tokenColumn, Compile::MAX_WORD_LEN);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_END);
}

// Said over its opening quote; the rest is read as tokens, the closing
// quote opening a literal of its own.
TEST(Lexer, OverlongStringIsMalformed) {
  std::string text = "\"" + std::string(Compile::MAX_STRING_LEN + 5, 'b') + "\"";
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  EXPECT_EQ(c.m_tokenLen, Compile::MAX_STRING_LEN);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_WORD);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_ERROR);
  const std::string quote = std::to_string(Compile::MAX_STRING_LEN + 6);
  EXPECT_EQ(DumpErrors(c),
            "error 0:0-1 \"string is too long\"\n"
            "error 0:" +
                quote + "-" + std::to_string(Compile::MAX_STRING_LEN + 7) +
                " \"missing '\\\"'\"\n");
}

TEST(Lexer, ByteOrderMark) {
  // Skipped when the text is longer than two bytes; columns count after it.
  EXPECT_EQ(DumpTokens("\xEF\xBB\xBFx"), "WORD \"x\" 0:0-1\nEND \"\" 0:0-1\n");
  EXPECT_EQ(DumpTokens("\xEF\xBB\xBF"), "END \"\" 0:0-0\n");
  EXPECT_EQ(DumpTokens("\xEF\xBB"), "WORD \"\xEF\xBB\" 0:0-2\nEND \"\" 0:0-2\n");
}

}  // namespace
