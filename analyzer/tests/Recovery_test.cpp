// The statement reader's recovery inside bodies. A statement cut off by the
// "}" that closes its body reports its own errors and leaves that "}" to the
// body, in every kind of body, so that the body ends there and everything
// after it is read as usual. A statement after a break in a braced case body
// is skipped unread, and the switch, the function and the declarations
// after them read as if it were absent.

#include <gtest/gtest.h>

#include <string>

#include "CaseNames.h"
#include "CompileDump.h"

namespace {

// A kind of body, with "@" where the cut-off statement goes: alone on line
// 1 from column 2, right before the "}" that closes the body at the start of
// line 2, and never the first statement of its body. `outline` is what the
// document declares and calls whatever stands there: where each body ends.
struct BodyKind {
  const char* name;
  const char* text;
  const char* outline;
};

const char kFunctionOutline[] = "func f lines=0-2\nfunc next lines=3-3\n";
const char kInnerOutline[] = "func f lines=0-2\nfunc next lines=3-3\ncalls after()\n";

const BodyKind kBodyKinds[] = {
    {"function", "function f() { g();\n  @\n}\nfunction next() {}\n", kFunctionOutline},
    {"method",
     "class K extends Base { function m() { g();\n  @\n} function next() {} }\nclass After {}\n",
     "class After lines=3-3\nclass K lines=0-2\n  method m lines=0-2\n  method next lines=2-2\n"},
    {"block", "function f() { start(); { g();\n  @\n} after(); }\nfunction next() {}\n",
     kInnerOutline},
    {"if", "function f() { start(); if (c) { g();\n  @\n} after(); }\nfunction next() {}\n",
     kInnerOutline},
    {"while", "function f() { start(); while (c) { g();\n  @\n} after(); }\nfunction next() {}\n",
     kInnerOutline},
    {"do", "function f() { start(); do { g();\n  @\n} while (c); after(); }\nfunction next() {}\n",
     kInnerOutline},
    {"for", "function f() { start(); for (;;) { g();\n  @\n} after(); }\nfunction next() {}\n",
     kInnerOutline},
    {"foreach",
     "function f() { start(); foreach (k, v : l) { g();\n  @\n} after(); }\nfunction next() {}\n",
     kInnerOutline},
    {"case",
     "function f() { start(); switch (x) { case 1: { g();\n  @\n} default: h(); } after(); }\n"
     "function next() {}\n",
     kInnerOutline},
    // The "}" here is the switch's.
    {"case unbraced",
     "function f() { start(); switch (x) { case 1: g();\n  @\n} after(); }\nfunction next() {}\n",
     kInnerOutline},
    {"try",
     "function f() { start(); try { g();\n  @\n} catch (e) { h(); } after(); }\n"
     "function next() {}\n",
     kInnerOutline},
    {"catch",
     "function f() { start(); try { h(); } catch (e) { g();\n  @\n} after(); }\n"
     "function next() {}\n",
     kInnerOutline},
};

std::string Lines(const char* kind, const std::string& name, int start, int end) {
  return std::string(kind) + " " + name + " lines=" + std::to_string(start) + "-" +
         std::to_string(end) + "\n";
}

// The functions and classes of a document with their lines, and whether
// after() was called.
std::string Outline(const Compile& c) {
  std::string out;
  for (const auto& f : c.m_globeFuncs)
    out += Lines("func", f.first, f.second.startLine, f.second.endLine);
  for (const auto& cls : c.m_classes) {
    out += Lines("class", cls.first, cls.second.startLine, cls.second.endLine);
    for (const FuncStruct& m : cls.second.methods)
      out += Lines("  method", m.name, m.startLine, m.endLine);
  }
  if (c.m_funcCallParms.count("after")) out += "calls after()\n";
  return out;
}

struct CutOffCase {
  const char* statement;
  const char* errors;  // in every kind of body but those of kContextCases
};
void PrintTo(const CutOffCase& c, std::ostream* os) { *os << c.statement; }

// The errors of each statement cut off before the "}".
const CutOffCase kCutOffCases[] = {
    // Conditions and loops: a head cut off anywhere, or a missing body.
    {"if", "error 2:0-1 \"missing '('\"\n"},
    {"if (", "error 2:0-1 \"missing ')'\"\n"},
    {"if (a", "error 2:0-1 \"missing ')'\"\n"},
    {"if (a)", "error 2:0-1 \"err command!\"\n"},
    {"if a", "error 1:6-7 \"missing '('\"\n"},
    {"if a b", "error 1:6-7 \"missing '('\"\n"},
    {"if (a) g(); else", "error 2:0-1 \"err command!\"\n"},
    {"while", "error 2:0-1 \"missing '('\"\n"},
    {"while (a", "error 2:0-1 \"missing ')'\"\n"},
    {"while (a)", "error 2:0-1 \"err command!\"\n"},
    {"while a b", "error 1:9-10 \"missing '('\"\n"},
    {"do", "error 2:0-1 \"err command!\"\n"},
    {"do g();", "error 2:0-1 \"missing 'while'\"\n"},
    {"do g(); while", "error 2:0-1 \"missing '('\"\n"},
    {"do g(); while (a)", "error 2:0-1 \"missing ';'\"\n"},
    {"do g(); while a b", "error 1:17-18 \"missing '('\"\n"},
    {"for", "error 2:0-1 \"missing '('\"\n"},
    {"for (", "error 2:0-1 \"missing ';'\"\n"},
    {"for (i = 0", "error 1:7-8 \"missing ';'\"\n"},
    {"for (var i = 0", "error 2:0-1 \"missing ';'\"\n"},
    {"for (var i = 0;", "error 2:0-1 \"missing ';'\"\n"},
    {"for (;;", "error 2:0-1 \"missing ')'\"\n"},
    {"for (;;)", "error 2:0-1 \"err command!\"\n"},
    {"for (;; i++", "error 1:11-12 \"missing ';'\"\nerror 2:0-1 \"missing ')'\"\n"},
    {"for (;; i++ j", "error 1:11-12 \"missing ';'\"\nerror 2:0-1 \"missing ')'\"\n"},
    {"foreach", "error 2:0-1 \"missing '('\"\n"},
    {"foreach (k", "error 2:0-1 \"missing ','\"\n"},
    {"foreach (k, v", "error 2:0-1 \"missing ':'\"\n"},
    {"foreach (k, v :", "error 2:0-1 \"missing ')'\"\n"},
    {"foreach (k, v : l", "error 2:0-1 \"missing ')'\"\n"},
    {"foreach (k, v : l)", "error 2:0-1 \"err command!\"\n"},
    {"foreach (k v : l)", "error 1:14-15 \"missing ','\"\n"},
    // try, catch and finally.
    {"try", "error 2:0-1 \"err command!\"\n"},
    {"try g();", ""},
    {"try g(); catch", "error 2:0-1 \"missing '('\"\n"},
    {"try g(); catch (", "error 2:0-1 \"missing exception name\"\n"},
    {"try g(); catch (e", "error 2:0-1 \"missing ')'\"\n"},
    {"try g(); catch (e)", "error 2:0-1 \"err command!\"\n"},
    {"try g(); finally", "error 2:0-1 \"err command!\"\n"},
    // A switch cut off in its head, in a label or in a case body.
    {"switch", "error 2:0-1 \"missing '('\"\n"},
    {"switch (", "error 2:0-0 \"missing ')'\"\n"},
    {"switch (x", "error 2:0-0 \"missing ')'\"\n"},
    {"switch (x)", "error 2:0-1 \"missing '{'\"\n"},
    {"switch (x) { case }",
     "error 1:20-21 \"case only is a const,number,string or bool!\"\nerror 1:20-21 \"missing "
     "':'\"\n"},
    {"switch (x) { case 1 }", "error 1:22-23 \"missing ':'\"\n"},
    {"switch (x) { case 1: }", ""},
    {"switch (x) { default }", "error 1:23-24 \"missing ':'\"\n"},
    {"switch (x) { case 1: f( }", "error 1:26-27 \"missing ')'\"\n"},
    {"switch (x) { case 1: { f( } }", "error 1:28-29 \"missing ')'\"\n"},
    {"switch (x) { case 1: { break; g(); } }", "error 1:32-33 \"break err\"\n"},
    {"switch (x) { case 1: { break; g(); } case 2: h(); }", "error 1:32-33 \"break err\"\n"},
    {"switch (x) { case 1: break; g( }", "error 1:30-31 \"missing 'case'\"\n"},
    {"switch (x) { f( }", "error 1:15-16 \"missing 'case'\"\n"},
    {"switch (x) { case 1: a b; c(); }", "error 1:23-24 \"missing ';'\"\n"},
    {"switch (x) { case 1: { a b; c(); } }", "error 1:25-26 \"missing ';'\"\n"},
    // Jumps, returns and print.
    {"break", "error 2:1-2 \"missing ';'\"\n"},
    {"continue", "error 2:1-2 \"missing ';'\"\n"},
    {"return", ""},
    {"return a", ""},
    {"return a +", "error 2:0-1 \"missing expression\"\n"},
    {"return new A(", "error 2:0-1 \"missing ')'\"\n"},
    {"return 1", ""},
    {"print", "error 2:0-1 \"missing ';'\"\n"},
    {"print x", "error 2:0-1 \"missing ';'\"\n"},
    // Statements that start with a word: assignments, member accesses,
    // indexes, calls, increments, conditional statements and expressions.
    {"x", "error 1:2-3 \"missing ';'\"\n"},
    {"x =", "error 1:2-3 \"missing ';'\"\n"},
    {"x = a", "error 1:2-3 \"missing ';'\"\n"},
    {"x = a.", "error 2:0-1 \"missing expression\"\n"},
    {"x = (a", "error 2:0-1 \"missing ')'\"\n"},
    {"x = [a", "error 2:0-1 \"missing ':'\"\n"},
    {"x = f(a", "error 2:0-1 \"missing ')'\"\n"},
    {"x = \"s\" +", "error 2:0-1 \"missing expression\"\n"},
    {"x.", "error 1:3-4 \"missing ';'\"\n"},
    {"x[", "error 2:0-1 \"missing ']'\"\n"},
    {"x[1", "error 2:0-1 \"missing ']'\"\n"},
    {"x(", "error 2:0-1 \"missing ')'\"\n"},
    {"x(a", "error 2:0-1 \"missing ')'\"\n"},
    {"x(a,", "error 2:0-1 \"missing ')'\"\n"},
    {"x++", "error 1:3-4 \"missing ';'\"\n"},
    {"x ?", "error 1:2-3 \"missing ':'\"\n"},
    {"x ? a", "error 1:6-7 \"missing ';'\"\n"},
    {"x ? a :", ""},
    {"x ? f() :", ""},
    {"x +", "error 2:0-1 \"missing expression\"\n"},
    {"x + 1", ""},
    {"a b", "error 1:2-3 \"missing ';'\"\n"},
    // Statements in parentheses, declarations, skipped statements and tokens
    // that begin no statement.
    {"(", "error 2:0-1 \"missing ')'\"\n"},
    {"(a", "error 1:3-4 \"missing ';'\"\nerror 2:0-1 \"missing ')'\"\n"},
    {"(a)", ""},
    {"super", "error 1:2-7 \"'super' err!\"\n"},
    {"var", "error 2:1-2 \"missing expression\"\n"},
    {"var x", "error 2:0-1 \"missing ';'\"\n"},
    {"var x =", "error 2:0-1 \"missing ';'\"\n"},
    {"var x = 1", "error 2:0-1 \"missing ';'\"\n"},
    {"var x = 1,", "error 2:1-2 \"missing expression\"\n"},
    {"foreach_del", ""},
    {"new", ""},
    {"new A(", ""},
    {"++", ""},
    {"++x", ""},
    {"'ab'",
     "error 1:2-4 \"single quoted can only contain one char\"\nerror 1:2-4 \"err command!\"\n"},
    {"else", "error 1:2-6 \"err command!\"\n"},
    {"case", "error 1:2-6 \"err command!\"\n"},
    // A broken head whose statement goes on with blocks: the recovery skips
    // them whole and stops at the body's "}".
    {"if a) { f(); } else { g(); }", "error 1:6-7 \"missing '('\"\n"},
    {"foreach (v : l) { f(); }", "error 1:14-15 \"missing ','\"\n"},
};

// Where the kind of body is the statement's context, the statement reads
// otherwise: "super" in a method, "foreach_del" in a foreach, and "case" in
// a case body (it ends an unbraced one: the switch reads it as a label).
struct ContextCase {
  const char* statement;
  const char* kind;
  const char* errors;
};

const ContextCase kContextCases[] = {
    {"super", "method", "error 1:2-7 \"missing ';'\"\n"},
    {"foreach_del", "foreach", "error 2:0-1 \"missing ';'\"\n"},
    {"case", "case", ""},
    {"case", "case unbraced",
     "error 2:0-1 \"case only is a const,number,string or bool!\"\nerror 2:0-1 \"missing ':'\"\n"},
};

class CutOffTable : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(CutOffTable, LeavesTheClosingBraceToItsBody) {
  const CutOffCase& tc = GetParam();
  for (const BodyKind& kind : kBodyKinds) {
    std::string text = kind.text;
    text.replace(text.find('@'), 1, tc.statement);
    SCOPED_TRACE(std::string(kind.name) + ":\n" + text);
    const char* errors = tc.errors;
    for (const ContextCase& e : kContextCases)
      if (std::string(e.statement) == tc.statement && std::string(e.kind) == kind.name)
        errors = e.errors;
    Compile c(nullptr);
    c.Init(text.data(), text.size());
    EXPECT_EQ(DumpErrors(c), errors);
    EXPECT_EQ(Outline(c), kind.outline);
  }
}

INSTANTIATE_TEST_SUITE_P(Recovery, CutOffTable, ::testing::ValuesIn(kCutOffCases),
                         CaseNames(kCutOffCases, &CutOffCase::statement));

// A statement after «break;» in a braced case body: "break err" over its
// first token, and everything else as in the document without it.
struct StrayCase {
  const char* name;
  const char* text;
  const char* without;  // the same document without the stray statements
  const char* errors;
};
void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }

const StrayCase kStrayCases[] = {
    {"a call",
     "function f(x) {\n  switch (x) { case 1: { f(); break; g(); } }\n  h();\n}\n"
     "function after() {}\nclass C {}\n",
     "function f(x) {\n  switch (x) { case 1: { f(); break; } }\n  h();\n}\n"
     "function after() {}\nclass C {}\n",
     "error 1:37-38 \"break err\"\n"},
    {"blocks, then the next label",
     "function f(x) {\n  switch (x) {\n    case 1: { a(); break; if (x) { b(); } { c(); } }\n"
     "    default: d();\n  }\n  e();\n}\nfunction after() {}\n",
     "function f(x) {\n  switch (x) {\n    case 1: { a(); break; }\n"
     "    default: d();\n  }\n  e();\n}\nfunction after() {}\n",
     "error 2:26-28 \"break err\"\n"},
    {"declarations and assignments",
     "function f(x) {\n  switch (x) { default: { break; var y = 1; z = [2]; } }\n  w = 3;\n}\n"
     "var after;\n",
     "function f(x) {\n  switch (x) { default: { break; } }\n  w = 3;\n}\nvar after;\n",
     "error 1:33-36 \"break err\"\n"},
    {"broken statements",
     "function f(x) {\n  switch (x) { case 1: { break; x = ; g(; } case 2: { h(); } }\n}\n"
     "function after() {}\n",
     "function f(x) {\n  switch (x) { case 1: { break; } case 2: { h(); } }\n}\n"
     "function after() {}\n",
     "error 1:32-33 \"break err\"\n"},
    {"in a loop in a method of a module class",
     "module M {\n  class C {\n    function m(x) {\n      while (x) {\n"
     "        switch (x) { case 'a': { n(); break; o(); } default: { p(); break; } }\n"
     "      }\n    }\n  }\n  function after() {}\n}\n",
     "module M {\n  class C {\n    function m(x) {\n      while (x) {\n"
     "        switch (x) { case 'a': { n(); break; } default: { p(); break; } }\n"
     "      }\n    }\n  }\n  function after() {}\n}\n",
     "error 4:45-46 \"break err\"\n"},
};

class StrayTable : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayTable, IsSkippedUnread) {
  const StrayCase& tc = GetParam();
  Compile with(nullptr), without(nullptr);
  with.Init(tc.text);
  without.Init(tc.without);
  EXPECT_EQ(DumpErrors(with), tc.errors);
  EXPECT_EQ(DumpErrors(without), "");
  EXPECT_EQ(DumpSymbols(with) + DumpFacts(with), DumpSymbols(without) + DumpFacts(without));
}

INSTANTIATE_TEST_SUITE_P(Recovery, StrayTable, ::testing::ValuesIn(kStrayCases),
                         CaseNames(kStrayCases, &StrayCase::name));

// The whole document of the first case above, as the dump shows it.
TEST(Recovery, StatementAfterBreakKeepsTheDeclarationsAfterTheFunction) {
  EXPECT_EQ(
      ParseAndDump("function f(x) {\n  switch (x) { case 1: { f(); break; g(); } }\n  h();\n}\n"
                   "function after() {}\nclass C {}\n"),
      "func after lines=4-4 @4:9-14 parms=[]\n"
      "func f lines=0-3 @0:9-10 parms=[x]\n"
      "  local x @0:11-12\n"
      "class C lines=5-5 @5:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
      "error 1:37-38 \"break err\"\n"
      "call f(_)\n"
      "call h(_)\n");
}

}  // namespace
