// The parse driver: the top level of a document, imports, the recovery and
// the errors this level raises, compared as dumps of the Compile.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CaseNames.h"
#include "CompileDump.h"

namespace {

// Parses the bytes of text from a heap buffer of exactly that size, so that
// a read past the end is caught by the address sanitizer, and returns what
// the top level records: imports and errors.
std::string ParseExact(const std::string& text) {
  std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
  text.copy(buf.get(), text.size());
  Compile c(nullptr);
  c.Init(buf.get(), text.size());
  return DumpImports(c) + DumpErrors(c);
}

struct DriverCase {
  const char* name;
  const char* text;
  const char* importsAndErrors;
};
void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

const DriverCase kDriverCases[] = {
    {"empty", "", ""},
    {"blanks only", " \t\r\n\n", ""},
    {"import at end", "import lib/x", "import 0 \"lib/x\"\n"},
    {"import with semicolon", "import a.b/c;\nimport d", "import 0 \"a.b/c\"\nimport 1 \"d\"\n"},
    {"import of a non-word", "import ;", "error 0:7-8 \"; not is a modulename.\"\n"},
    {"import of a string", "import \"x\";",
     // the text of a string token is its body; the length range counts it
     "error 0:9-10 \"x not is a modulename.\"\n"},
    {"top-level statement", "x = 1;", "error 0:0-1 \"missing ';'\"\n"},
    {"stray brace", "}\nimport a;", "error 0:0-1 \"missing ';'\"\n"},
    {"logger before var", "@logger var x;", "error 0:8-11 \"var can't be behind '@logger'.\"\n"},
    {"statement then import", "print 1;\nimport a",
     "import 1 \"a\"\nerror 0:0-5 \"missing ';'\"\n"},
    {"two statements on two lines", "a;\n  b c;",
     "error 0:0-1 \"missing ';'\"\nerror 1:0-3 \"missing ';'\"\n"},
    {"byte-order mark only", "\xEF\xBB\xBF", ""},
    {"two bytes are no byte-order mark", "\xEF\xBB", "error 0:0-2 \"missing ';'\"\n"},
    {"byte-order mark and columns", "\xEF\xBB\xBFimport ;",
     "error 0:7-8 \"; not is a modulename.\"\n"},
    {"logger before function", "@logger function f() {}", ""},
    {"logger at the end of a line", "@logger\n\"s\" x;",
     "error 1:2-3 \"s can't be behind '@logger'.\"\n"},
    // After "@jit" anything is skipped without a message up to ";".
    {"jit before garbage", "@jit x = 1; import a", "import 0 \"a\"\n"},
    {"jit before var", "@jit var x;", ""},
    {"import then function", "import a\nfunction f() {}", "import 0 \"a\"\n"},
    {"import then a statement on its line", "import a b;",
     "import 0 \"a\"\nerror 0:0-10 \"missing ';'\"\n"},
    // A statement's recovery stops before "function" and "var".
    {"statement before function", "x function f() {} y;",
     "error 0:0-1 \"missing ';'\"\nerror 0:0-19 \"missing ';'\"\n"},
    // The recovery matches one level of braces only.
    {"braces at top level", "{ { } } import a; }",
     "error 0:0-1 \"missing ';'\"\nerror 0:0-19 \"missing ';'\"\n"},
    {"malformed literal at top level", "'ab' import a",
     "error 0:0-2 \"single quoted can only contain one char\"\nerror 0:0-2 \"missing ';'\"\n"},
    // A literal whose body is a line feed ends on the next line, left of
    // where it began: the range is kept in order.
    {"character literal across a line", "  '\nab",
     "error 1:2-2 \"single quoted can only contain one char\"\nerror 1:0-0 \"missing ';'\"\n"},
    // An unterminated string literal takes the rest of the text, and every
    // error there with it: it is said over its opening quote, on the
    // quote's line; what came before stays.
    {"unterminated string in a function", "function f() {\n    var s = \"abc;\n}\nvar x = 1;\n",
     "error 1:12-13 \"missing '\\\"'\"\nerror 4:1-1 \"missing '}'\"\n"},
    {"unterminated string at top level", "var s = \"abc;", "error 0:8-9 \"missing '\\\"'\"\n"},
    {"a lone quote at the end", "var s = \"", "error 0:8-9 \"missing '\\\"'\"\n"},
    {"unterminated string after a closed one", "var a = \"x\"; var b = \"y;",
     "error 0:21-22 \"missing '\\\"'\"\n"},
    {"an escaped quote does not close a string", "var s = \"a\\\";\n",
     "error 0:8-9 \"missing '\\\"'\"\n"},
    {"unterminated string after bytes outside ASCII", "var \xC3\xA9 = \"abc",
     "error 0:9-10 \"missing '\\\"'\"\n"},
    {"unterminated string after an earlier error", "var = 1;\nvar s = \"abc",
     "error 0:5-6 \"missing expression\"\nerror 1:8-9 \"missing '\\\"'\"\n"},
};

class DriverTable : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriverTable, Dump) {
  const DriverCase& tc = GetParam();
  EXPECT_EQ(ParseExact(tc.text), tc.importsAndErrors) << tc.name;
}

INSTANTIATE_TEST_SUITE_P(TopLevel, DriverTable, ::testing::ValuesIn(kDriverCases),
                         CaseNames(kDriverCases, &DriverCase::name));

// Whole programs whose top level decides what is recorded: the dump shows
// the symbols too, with their lines and columns.
const DriverCase kProgramCases[] = {
    {"import then function on the next line", "import a\nfunction f() {}",
     "import 0 \"a\"\nfunc f lines=1-1 @1:9-10 parms=[]\n"},
    {"logger before var records nothing", "@logger var x;",
     "error 0:8-11 \"var can't be behind '@logger'.\"\n"},
    {"documentation before jit", "// doc\n@jit\nfunction f() {}",
     "func f lines=2-2 @2:9-10 parms=[] doc=\" doc\"\n"},
    {"documentation before logger", "/* doc */\n@logger\nfunction g() {}",
     "func g lines=2-2 @2:9-10 parms=[] doc=\" doc \"\n"},
    {"jit before var", "@jit var x;", "var x @0:9-10\n"},
    // After "@jit" a constant is skipped with its statement.
    {"jit before const", "@jit const K = 1; var y;", "var y @0:22-23\n"},
    // The recovery after a stray "}" skips the class head and reads the
    // "var" of its body as a top-level variable.
    {"stray brace before a class", "}\nclass C { var a; }\nvar b;",
     "var a @1:14-15\nvar b @2:4-5\nerror 0:0-1 \"missing ';'\"\nerror 1:0-18 \"missing ';'\"\n"},
    {"comments before a statement are dropped", "// lost\nx;\nvar v;",
     "var v @2:4-5\nerror 1:0-1 \"missing ';'\"\n"},
    // The token after an import is given back with its line: a string that
    // spans a line break does not shift the lines after it.
    {"import then a string across lines", "import a \"x\ny\"\nfunction f() {}",
     "import 0 \"a\"\nfunc f lines=2-2 @2:9-10 parms=[]\nerror 1:0-2 \"missing ';'\"\n"},
    // The comments before an import are not those of the next declaration.
    {"comments before an import", "// header\nimport a;\n\n// Adds.\nfunction add() {}\nvar v;",
     "import 1 \"a\"\nvar v @5:4-5\nfunc add lines=4-4 @4:9-12 parms=[] doc=\" Adds.\"\n"},
    {"comments after an import", "import a\n// doc\nfunction f() {}",
     "import 0 \"a\"\nfunc f lines=2-2 @2:9-10 parms=[] doc=\" doc\"\n"},
    // A mark, CRLF line ends, tabs and a UTF-8 name: columns are bytes on
    // the line, counted after the mark.
    {"byte-order mark, crlf, tabs and utf-8",
     "\xEF\xBB\xBFvar \xc3\xb1"
     "ame = 1;\r\n\tfunction\tg() {}\r\n",
     "var \xc3\xb1"
     "ame @0:4-9\nfunc g lines=1-1 @1:10-11 parms=[]\n"},
    // The shifted range of a word followed by a long string would start
    // left of the line: it is clamped at column 0.
    {"shifted range clamped at the line start", "function f() {\na.\"a long string\";\n}",
     "func f lines=0-2 @0:9-10 parms=[]\nerror 1:0-2 \"missing ';'\"\n"},
    // A malformed literal given back and read again is reported once.
    {"import then a malformed literal", "import a 'ab'",
     "import 0 \"a\"\nerror 0:9-11 \"single quoted can only contain one char\"\n"
     "error 0:0-11 \"missing ';'\"\n"},
};

class ProgramTable : public ::testing::TestWithParam<DriverCase> {};

TEST_P(ProgramTable, Dump) {
  const DriverCase& tc = GetParam();
  EXPECT_EQ(ParseExactAndDump(tc.text), tc.importsAndErrors) << tc.name;
}

INSTANTIATE_TEST_SUITE_P(TopLevel, ProgramTable, ::testing::ValuesIn(kProgramCases),
                         CaseNames(kProgramCases, &DriverCase::name));

TEST(Driver, SameTextTwiceGivesSameDump) {
  const std::string text = "import a\nx = 1;\n'ab' }\n@logger 5\nimport ;\n";
  Compile c(nullptr);
  c.Init(text.c_str());
  const std::string first = DumpCompile(c);
  c.Init(text.c_str());
  EXPECT_EQ(DumpCompile(c), first);
  EXPECT_FALSE(first.empty());
}

// A text that ends right after a declaration keyword leaves its comments
// unused; the next parse must not give them to its first declaration.
TEST(Driver, NoDocumentationFromTheLastParse) {
  Compile c(nullptr);
  c.Init("// old doc\nfunction");
  c.Init("function f() {}");
  EXPECT_EQ(DumpSymbols(c), "func f lines=0-0 @0:9-10 parms=[]\n");
  c.Init("// old doc\nvar");
  c.Init("var x;");
  EXPECT_EQ(DumpSymbols(c), "var x @0:4-5\n");
}

// «class C { virtual» at the end of the text once looped for ever: the end
// given back rewound to "virtual".
TEST(Driver, EndsOnTextsCutOffAfterAKeyword) {
  const char* texts[] = {"class C { virtual",
                         "class C { public",
                         "module M { function",
                         "function f(",
                         "var a = ",
                         "const K =",
                         "@jit",
                         "@logger",
                         "import",
                         "class C extends"};
  for (const char* t : texts) {
    Compile c(nullptr);
    c.Init(t);
    EXPECT_EQ(c.m_cur, c.m_end) << t;
    EXPECT_EQ(c.m_curFunc, nullptr);
    EXPECT_EQ(c.m_curClass, nullptr);
  }
}

TEST(Recovery, StopsAfterSemicolon) {
  Compile c(nullptr);
  c.BeginText("a b; c", 6);
  EXPECT_EQ(c.ReadNextExpres(CS_NONE), CS_NEXT);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_WORD);
  EXPECT_EQ(c.TokenText(), "c");
}

TEST(Recovery, GivesBackFunctionAndVarWithTheirLine) {
  const std::string text = "a \"x\ny\" var\nfunction";
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadNextExpres(CS_NONE), CS_NEXT);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_VAR);
  EXPECT_EQ(c.m_line, 1);
  EXPECT_EQ(c.m_tokenColumn, 3);
  EXPECT_EQ(c.ReadNextExpres(CS_NONE), CS_NEXT);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_FUNCTION);
  EXPECT_EQ(c.m_line, 2);
}

TEST(Recovery, RightBrace) {
  struct {
    const char* text;
    COMPILE_STATE result;
    const char* rest;
  } cases[] = {
      {"} x", CS_RIGHT_BRACE, " x"},
      {"a } x", CS_RIGHT_BRACE, " x"},
      // The opening "{" swallows one "}"; later "{" are not counted.
      {"{ a } b } x", CS_RIGHT_BRACE, " x"},
      {"{ { } } x", CS_RIGHT_BRACE, " x"},
      {"{ { } ; x", CS_NEXT, " x"},
      {"a 'bc' x", CS_ERROR, "c' x"},
      {"a b", CS_END, ""},
  };
  for (const auto& tc : cases) {
    Compile c(nullptr);
    const std::string text = tc.text;
    c.BeginText(text.data(), text.size());
    EXPECT_EQ(c.ReadNextExpres(CS_NONE), tc.result) << tc.text;
    EXPECT_EQ(std::string(c.m_cur, c.m_end), tc.rest) << tc.text;
  }
}

TEST(Recovery, TakesAGivenFirstToken) {
  Compile c(nullptr);
  c.BeginText("; x", 3);
  COMPILE_STATE t = c.ReadCommandNoNotes();
  EXPECT_EQ(c.ReadNextExpres(t), CS_NEXT);
  EXPECT_EQ(std::string(c.m_cur, c.m_end), " x");
}

// Documentation before "@jit" reaches the function after it: the recovery
// hands "function" back with the comments kept.
TEST(Recovery, KeepsDocumentationAcrossJit) {
  const std::string text = "// doc\n@jit\nfunction f() {}";
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_JIT);
  EXPECT_EQ(c.m_notes, " doc");
  EXPECT_EQ(c.ReadNextExpres(CS_NONE), CS_NEXT);
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_FUNCTION);
  EXPECT_EQ(c.m_notes, " doc");
}

TEST(Errors, RangesAreClampedWhereAppended) {
  Compile c(nullptr);
  c.AddError(3, -4, -1, "a");
  c.AddError(3, 7, 2, "b");
  c.AddError(3, 1, 5, "c");
  EXPECT_EQ(DumpErrors(c), "error 3:0-0 \"a\"\nerror 3:7-7 \"b\"\nerror 3:1-5 \"c\"\n");
}

TEST(Errors, TheThreeRanges) {
  Compile c(nullptr);
  c.BeginText("  abc", 5);
  c.ReadCommandNoNotes();
  c.AddTokenError("token");
  c.AddLengthError("length");
  c.AddShiftedError("shifted");
  EXPECT_EQ(DumpErrors(c),
            "error 0:2-5 \"token\"\nerror 0:2-5 \"length\"\nerror 0:3-6 \"shifted\"\n");
}

TEST(Compile, ClearKeepsNotesAndQuerySets) {
  Compile c(nullptr);
  c.m_notes = "doc";
  c.m_findProSet.insert("x");
  c.Init("x;");
  EXPECT_EQ(c.m_notes, "");  // emptied by the parse, not by Clear
  c.m_notes = "doc";
  c.Clear();
  EXPECT_EQ(c.m_notes, "doc");
  EXPECT_EQ(c.m_findProSet.count("x"), 1u);
  EXPECT_TRUE(c.m_errors.empty());
}

}  // namespace
