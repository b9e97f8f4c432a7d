// The statement reader: every statement form, its errors and their ranges,
// the recovery (what is skipped, where the body ends), the locals that
// assignments create and the calls that statements record. Each case is the
// body of a function «f», read by itself; "rest=" shows what a body left
// unread when it ended early.

#include <gtest/gtest.h>

#include <string>

#include "BodyReader.h"
#include "CaseNames.h"

// Each row gives a name, the text of one body and the exact dump that reading it must give, and
// the single test at the end runs once for every row. The test copies the text, lets
// TakeBodyContext take a leading marker and the setting it asks for, reads what remains with
// ReadBodyDump and compares the whole dump as one text. The marker has to be taken before the body
// is read. No row refers to another, so their order carries no meaning, and a new row needs only
// its three texts.
const BodyCase kStatementCases[] = {
    {"else-if chain is one statement", "if (a) x = 1; else if (b) y = 2; else z();\nw();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:7-8 undeclared\n  local y @0:26-27 "
     "undeclared\ncall w(_)\ncall z(_)\n"},
    {"return then else", "if (a) return b; else c();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall c(_)\n"},
    {"if without parenthesis", "if a) f();\ng();\n}",
     "error 0:4-5 \"missing '('\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"if condition not closed", "if (a b) f();\ng();\n}",
     "error 0:7-8 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall g(_)\n"},
    {"if with blocks", "if (a) { f(); } else { g(); }\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\n"},
    {"while loop", "while (a) { f(); } while (b) g();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\n"},
    {"while without parenthesis", "while a) f();\n}",
     "error 0:7-8 \"missing '('\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"do-while", "do { f(); } while (a);\n}", "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"do-while without while", "do f(); g();\n}",
     "error 0:9-10 \"missing 'while'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"do-while without semicolon", "do f(); while (a) g();\n}",
     "error 0:19-20 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"for with assignment initialisation", "for (i = 0; i < n; i++) {}\ng();\n}",
     "error 0:11-12 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local i @0:5-6 "
     "undeclared\nrest=\"\\ng();\\n}\"\n"},
    {"for with empty header", "for (;;) { f(); }\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"for update not closed", "for (;; i++ j) {}\n}",
     "error 0:9-10 \"missing ';'\"\nerror 0:16-17 \"missing ')'\"\nfunc f lines=0-0 @0:0-0 "
     "parms=[]\nrest=\"\\n}\"\n"},
    {"foreach", "foreach (k, v : list) { foreach_del; }\n}", "func f lines=0-0 @0:0-0 parms=[]\n"},
    {"foreach_reverse", "foreach_reverse (k, v : list) f(k);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(k)\n"},
    {"foreach_del outside foreach", "foreach_del;\nf();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"foreach_del without semicolon", "foreach (k, v : list) { foreach_del }\n}",
     "error 0:36-37 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"print before a brace", "while (a) { print x }\nf();\n}",
     "error 0:20-21 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"condition broken before a brace", "if (a) { if (b }\nf();\n}",
     "error 0:15-16 \"missing ')'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"foreach with one name", "foreach (v : list) {}\n}",
     "error 0:12-13 \"missing ','\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"foreach without colon", "foreach (k, v list) {}\n}",
     "error 0:15-19 \"missing ':'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"foreach bad collection", "foreach (k, v : a +) {}\n}",
     "error 0:19-20 \"missing expression\"\nerror 0:19-20 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 "
     "parms=[]\n"},
    {"try catch finally", "try { f(); } catch (e) { g(); } finally { h(); }\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\ncall h(_)\n"},
    {"catch of a literal", "try { f(); } catch (1) { g(); }\n}",
     "error 0:20-21 \"exception name must be a string\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall "
     "f(_)\ncall g(_)\n"},
    {"catch without name", "try { f(); } catch () { g(); }\n}",
     "error 0:21-22 \"missing exception name\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall "
     "f(_)\nrest=\"\\n}\"\n"},
    {"second catch", "try {} catch (e) {} catch (f) {}\n}",
     "error 0:20-25 \"err command!\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\n}\"\n"},
    {"try finally", "try f(); finally g();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\n"},
    {"switch with braced bodies", "switch (x) { case 1: { f(); break; } default: { g(); } }\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\n"},
    {"case falls through", "switch (x) { case 1: case 2: { f(); } }\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"switch without case", "switch (x) { f(); }\n}",
     "error 0:13-14 \"missing 'case'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"switch without case up to its brace", "switch (x) { f() }\nafter();\n}",
     "error 0:13-14 \"missing 'case'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall after(_)\n"},
    {"unbraced bodies end at the next label",
     "switch (x) { case 1: f(); case 2: g(); }\nafter();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall after(_)\ncall f(_)\ncall g(_)\n"},
    {"unbraced body ends at break",
     "switch (x) { case 1: f(); break; default: g(); break; }\nafter();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall after(_)\ncall f(_)\ncall g(_)\n"},
    {"unbraced body ends at the brace", "switch (x) { default: g(); }\nafter();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall after(_)\ncall g(_)\n"},
    {"break not last in braced body", "switch (x) { case 1: { f(); break; g(); } }\n}",
     "error 0:35-36 \"break err\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"statement after break", "switch (x) { case 1: f(); break; g(); }\n}",
     "error 0:33-34 \"missing 'case'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"default then case", "switch (x) { default: case 1: f(); }\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"case of an operator", "switch (x) { case +: f(); }\n}",
     "error 0:18-19 \"case only is a const,number,string or bool!\"\nfunc f lines=0-0 @0:0-0 "
     "parms=[]\ncall f(_)\n"},
    {"case without colon", "switch (x) { case 1 f(); }\n}",
     "error 0:20-21 \"missing ':'\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\n}\"\n"},
    {"switch without brace", "switch (x) f();\n}",
     "error 0:11-12 \"missing '{'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"switch value not closed", "switch (x y) {}\n}",
     "error 0:11-12 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\n}\"\n"},
    {"switch open at the end", "switch (x) { case 1: f();",
     "error 0:26-26 \"missing '}'\"\nerror 0:24-25 \"err command!\"\nfunc f lines=0-0 @0:0-0 "
     "parms=[]\ncall f(_)\n"},
    {"switch recovery open at the end", "switch (x) { f()",
     "error 0:13-14 \"missing 'case'\"\nerror 0:17-17 \"missing '}'\"\nerror 0:15-16 \"err "
     "command!\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"break not last in a braced body open at the end", "switch (x) { case 1: { break; g();",
     "error 0:30-31 \"break err\"\nerror 0:35-35 \"missing '}'\"\nerror 0:35-35 \"missing "
     "'}'\"\nerror 0:33-34 \"err command!\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"free block open at the end", "{ x = 1;",
     "error 0:7-8 \"err command!\"\nerror 0:9-9 \"missing '}'\"\nfunc f lines=0-0 @0:0-0 "
     "parms=[]\n  local x @0:2-3 undeclared\n"},
    {"member assignment creates a local", "a.b = 5;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local b @0:2-3 undeclared\n"},
    {"qualified assignment creates a local", "M::x = 1;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:3-4 undeclared module=M\n"},
    {"compound assignment of a literal", "x += [1];\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[Array]\n"},
    {"assignment of an assignment", "a = b = 1;\n}",
     "error 0:7-8 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local a @0:0-1 "
     "undeclared\n"},
    {"indexed assignment", "a[0] = 1;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local a @0:0-1 undeclared\n"},
    {"statement calls are all recorded", "f(1); f(1); M::f(1); obj.run(1);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_ base=[int])\ncall f(_ base=[int])\ncall f(_ "
     "base=[int])\ncall run(_ base=[int])\n"},
    {"conditional call statement", "ok ? f() : g();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\n"},
    {"conditional assignment statement", "a > b ? x = 1 : x = 2;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:8-9 undeclared\n"},
    {"conditional after a string comparison", "s == \"a\" ? f() : g();\nh();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\ncall h(_)\n"},
    {"conditional of numbers", "a ? 1 : 2;\n}", "func f lines=0-0 @0:0-0 parms=[]\n"},
    {"conditional of parentheses", "a ? (b) : (c);\n}", "func f lines=0-0 @0:0-0 parms=[]\n"},
    {"conditional of strings", "a ? \"x\" : \"y\";\n}",
     "error 0:0-1 \"missing ':'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"conditional chain", "a ? b() : c ? d() : e();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall b(_)\ncall d(_)\ncall e(_)\n"},
    {"parenthesised condition", "(a) ? b() : c();\n}",
     "error 0:4-5 \"err command!\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"expression statement", "a + b;\nz();\n}", "func f lines=0-0 @0:0-0 parms=[]\ncall z(_)\n"},
    {"expression statement over two lines", "x\n+ 1;\nbad bad;\n}",
     "error 2:0-3 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"skipped statements", "++i; new C(x); i++; --i;\n}", "func f lines=0-0 @0:0-0 parms=[]\n"},
    {"increment then word", "i++ j;\nk();\n}",
     "error 0:1-2 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall k(_)\n"},
    {"increment then brace", "i++ j }\nafter();\n}",
     "error 0:1-2 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\nafter();\\n}\"\n"},
    {"super call in a class", "@class super(a, b);\n}",
     "func f lines=0-0 @0:0-0 parms=[] class=K\ncall Base(a | b)\n"},
    {"super member call", "@class super.run();\n}",
     "func f lines=0-0 @0:0-0 parms=[] class=K\ncall run(_)\n"},
    {"super outside a class", "super;\nf();\n}",
     "error 0:0-5 \"'super' err!\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"super call twice", "@class super(a)(b);\nf();\n}",
     "error 0:5-6 \"'super function' only can user in class _init!\"\nfunc f lines=0-0 @0:0-0 "
     "parms=[] class=K\ncall Base(a)\ncall f(_)\n"},
    {"print", "print x;\n}", "func f lines=0-0 @0:0-0 parms=[]\n"},
    {"print then a word", "print x y;\n}",
     "error 0:9-10 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"break then brace", "break }\nafter();\n}",
     "error 0:7-8 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\nafter();\\n}\"\n"},
    {"continue", "while (a) { continue; break; }\n}", "func f lines=0-0 @0:0-0 parms=[]\n"},
    {"dot without member", "a.;\nb();\n}",
     "error 0:1-2 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"dot before brace", "a. }\nb();\n}",
     "error 0:1-2 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\nb();\\n}\"\n"},
    {"qualified member", "obj.M::x = 1;\n}",
     "error 0:5-9 \"err module name '::'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local M::x @0:4-8 "
     "undeclared\n"},
    {"assignment without value", "x = ;\n}",
     "error 0:4-5 \"'=' missing expression\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"assignment then call", "x = 1 (2);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall 1(_ base=[int])\n"},
    {"call then word", "f() g;\n}",
     "error 0:0-1 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall f(_)\n"},
    {"word then colon", "a : b;\n}",
     "error 0:0-1 \"missing ':'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"word then paren", "a );\n}",
     "error 0:0-1 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"command error", "else f();\n}",
     "error 0:0-4 \"err command!\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"for with var", "for (var i = 0; i < n; i++) {}\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local i @0:9-10\n"},
    {"for with two variables", "for (var i = 0, j = 1; ; i++, j++) {}\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local i @0:9-10\n  local j @0:16-17\n"},
    {"for with var without initialiser", "for (var i; i < n; i++) {}\ng();\n}",
     "error 0:12-13 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local i "
     "@0:9-10\nrest=\"\\ng();\\n}\"\n"},
    {"nested block", "{ f(); { g(); } }\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall f(_)\ncall g(_)\n"},
    // While a creation is typed, the "}" after it closes the body.
    {"creation without its argument list before the closing brace", "var x = new Q\n}\ng();",
     "error 1:0-1 \"missing '('\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\ng();\"\n"},
    {"creation with an open argument list before the closing brace", "var x = new Q(\n}\ng();",
     "error 1:0-1 \"missing ')'\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\ng();\"\n"},
    {"creation with an open argument before the closing brace", "var x = new Q(1\n}\ng();",
     "error 1:0-1 \"missing ')'\"\nfunc f lines=0-0 @0:0-0 parms=[]\nrest=\"\\ng();\"\n"},
    {"var with literals", "var m = {a};\nvar n = count([1]);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local m @0:4-5 classes=[Map]\n  local n @1:4-5\ncall "
     "count(_ classes=[Array])\n"},
};
// Counted from the array type, so a new row is included without further change. It has to stay
// below the table and in the same file: the length comes from the initialiser, and sizeof on a
// pointer, or on an array declared without a length, would not give it. The value is a constant
// expression, so it is set before any dynamic initialisation runs. Both names stand outside the
// unnamed namespace, but const objects are still local to their file unless an earlier extern
// declaration makes them linkable.
const size_t kStatementCasesCount = sizeof kStatementCases / sizeof kStatementCases[0];

namespace {

// Adds nothing to the gtest base, which supplies GetParam and gets a new fixture object for each
// row. There is no SetUp or member here, so whatever a case needs has to come from its row. The
// unnamed namespace keeps the class from clashing with one of the same name in another test file.
class StatementTable : public ::testing::TestWithParam<BodyCase> {};

// One text covers what was read, what was skipped and where reading stopped. Compare "increment
// then word" with "increment then brace": both report the missing ";" at 0:1-2. The first skips up
// to the semicolon and still lists the call of k on the next line. The second meets a "}" while
// skipping, which ends the body, so after() is not listed as a call and appears under "rest="
// instead.
TEST_P(StatementTable, Dump) {
  // GetParam returns a reference to the row that gtest keeps for this test, so nothing is copied
  // and tc stays valid until the test ends. As it is const, the row reaches the failure message
  // unchanged.
  const BodyCase& tc = GetParam();
  // A copy is needed because the next step cuts the marker off the text, and tc is const. tc.body
  // keeps the full text, so a failure message still shows whether the row asked for a class.
  std::string body = tc.body;
  // Kept as a statement of its own because the order in which a call's arguments are evaluated is
  // unspecified; folded into the next call, the body might be passed on with its marker still
  // there. Positions do not count the marker: "@class super(a)(b);" expects its error at 0:5-6,
  // which would otherwise lie inside the seven characters of "@class ". Marked rows are read as
  // part of class K with the base Base, so super(a) is recorded as a call of Base, while an
  // unmarked "super;" is an error.
  BodyContext ctx = TakeBodyContext(body);
  // Errors have to match in wording, range and order, and the order is not that of their
  // positions: "switch open at the end" expects 0:26-26 before 0:24-25. Repeats count as well, so
  // the row with f(1), f(1) and M::f(1) needs three equal lines for f. The name and the body are
  // printed only when the comparison fails, and they identify the row without a search through the
  // table.
  EXPECT_EQ(ReadBodyDump(body, ctx), tc.dump) << tc.name << "\n" << tc.body;
}

// Without this the test above would run for no row. ValuesIn takes the length from the array
// itself, while CaseNames is handed the count and the member that holds the name. Its result
// becomes the last part of the test name, after Statements/StatementTable.Dump/. gtest accepts
// only letters, digits and underscores there and stops on duplicates, so names with spaces and
// hyphens have to be converted, and two rows must not differ in such characters alone.
INSTANTIATE_TEST_SUITE_P(Statements, StatementTable, ::testing::ValuesIn(kStatementCases),
                         CaseNames(kStatementCases, kStatementCasesCount, &BodyCase::name));

}  // namespace
