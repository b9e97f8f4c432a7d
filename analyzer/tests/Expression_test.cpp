// The expression reader: syntax errors and their ranges, the classes that
// literals give the assigned variable, and the calls recorded with their
// arguments. Each case is the body of a function «f», read by itself.

#include <gtest/gtest.h>

#include <string>

#include "BodyReader.h"
#include "CaseNames.h"

// A row holds a name, the body text and the exact dump. The body starts behind the opening brace
// and its closing brace ends the function; whatever is then unread appears as rest=. In "x = {a
// 1};" the reader stops at the literal's brace and leaves ";" and the last line. Columns of
// variables count from 0 with the end exclusive: in "x = new C(); y = new C();" y stands at 13,
// hence @0:13-14. Calls are grouped by name in byte order, so C and M::h precede g and h. An
// argument without a name is shown as "_".
const BodyCase kExpressionCases[] = {
    {"path and call of a member chain", "x = a.b(1).c;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall b(_ base=[int])\n"},
    {"qualified call recorded whole", "x = M::f(x);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall M::f(x)\n"},
    {"equal calls in expressions recorded once", "x = f(a) + f(a) + f(b) + f();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall f(a)\ncall f(b)\ncall "
     "f(_)\n"},
    {"object creations always recorded", "x = new C(); y = new C();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[C]\n  local y "
     "@0:13-14 undeclared classes=[C]\ncall C(_)\ncall C(_)\n"},
    {"new without argument list", "z = new C;\nw = 1;\n}",
     "error 0:10-11 \"missing '('\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local z @0:0-1 undeclared "
     "classes=[C]\n"},
    {"new without class name", "z = new ;\n}",
     "error 0:8-9 \"missing class name\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local z @0:0-1 "
     "undeclared\n"},
    {"map literal with trailing comma", "x = {\"a\": 1, \"b\": [1, 2],};\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[Map]\n"},
    {"array literal with trailing comma", "x = [1, 2,];\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[Array]\n"},
    {"empty literals", "x = {}; y = [];\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[Map]\n  local y "
     "@0:8-9 undeclared classes=[Array]\n"},
    {"map key without colon", "x = {a 1};\n}",
     "error 0:8-9 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared "
     "classes=[Map]\nrest=\";\\n}\"\n"},
    {"map value ending badly", "x = {\"a\": 1; \"b\": 2};\n}",
     "error 0:11-12 \"missing ':'\"\nerror 0:13-16 \"err command!\"\nfunc f lines=0-0 @0:0-0 "
     "parms=[]\n  local x @0:0-1 undeclared classes=[Map]\nrest=\";\\n}\"\n"},
    {"map not closed", "x = {\"a\": [1] 2};\n}",
     "error 0:15-16 \"missing '}'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared "
     "classes=[Map]\nrest=\";\\n}\"\n"},
    {"array element ending badly", "x = [1; 2];\n}",
     "error 0:6-7 \"missing ':'\"\nerror 0:8-9 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n "
     " local x @0:0-1 undeclared classes=[Array]\n"},
    {"map of one string key", "x = {\"a\"};\ny = 1;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[Map]\n  local y "
     "@1:0-1 undeclared\n"},
    {"map value missing", "x = {\"a\": };\ny = 1;\n}",
     "error 0:12-13 \"missing '}'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared "
     "classes=[Map]\n"},
    {"array element missing before a brace", "x = [1, }\ny();\n}",
     "error 0:8-9 \"missing ':'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared "
     "classes=[Array]\nrest=\"\\ny();\\n}\"\n"},
    {"array not closed", "x = [[1] 2];\n}",
     "error 0:10-11 \"missing ']'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared "
     "classes=[Array]\n"},
    {"prefix before a call", "x = -f();\n}",
     "error 0:8-9 \"'++' err\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\ncall f(_)\n"},
    {"prefix before a member call", "x = ++a.b();\n}",
     "error 0:11-12 \"'++' err\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\ncall b(_)\n"},
    {"prefix before an indexed call", "x = -f()[0];\n}",
     "error 0:11-12 \"'++' err\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\ncall f(_)\n"},
    {"prefix without a call", "x = -a.b; y = -a[0]; z = -f().c;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\n  local y @0:10-11 "
     "undeclared\n  local z @0:21-22 undeclared\ncall f(_)\n"},
    {"two prefix operators", "x = - -y;\n}",
     "error 0:7-8 \"'-' err\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\n"},
    {"prefix then increment", "x = ~ ++y;\n}",
     "error 0:7-9 \"'++' err\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\n"},
    {"prefix before a literal", "x = -'a';\ny = 1;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\n  local y @1:0-1 "
     "undeclared\n"},
    {"string concatenation", "x = \"a\" + b;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\n"},
    {"string compared as a condition", "if (\"a\" == b) {}\n}",
     "error 0:12-13 \"missing ')'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"string as right operand", "x = y == \"a\" && z;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\n"},
    {"string right operand before and then semicolon", "x = y == \"a\" && ;\n}",
     "error 0:17-18 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"array right of an operator", "x = a + [1];\n}",
     "error 0:9-10 \"missing expression\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"new right of an operator", "x = a == new C();\n}",
     "error 0:10-13 \"missing expression\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"operator without right operand", "x = a * ;\n}",
     "error 0:8-9 \"missing expression\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"empty index", "x = a[];\n}",
     "error 0:6-7 \"missing expression\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"empty index in an argument", "g(a[], b);\n}",
     "error 0:4-5 \"missing expression\"\nfunc f lines=0-0 @0:0-0 parms=[]\ncall g(a | b)\n"},
    {"index not closed", "x = a[1;\n}",
     "error 0:7-8 \"missing ']'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"negation", "x = !f(y);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall f(y)\n"},
    {"parenthesised operand", "x = (y).b(1);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall b(_ base=[int])\n"},
    {"conditional with string comparison", "x = s == \"a\" ? f() : g();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall f(_)\ncall g(_)\n"},
    {"conditional with object creations", "x = c ? new A() : new B();\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[A, B]\ncall "
     "A(_)\ncall B(_)\n"},
    {"conditional without colon", "x = c ? a ;\n}",
     "error 0:10-11 \"missing ':'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"argument literal does not type the variable", "x = count([1]);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\ncall count(_ "
     "classes=[Array])\n"},
    {"nested literal does not type the variable", "x = {\"b\": [1]};\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[Map]\n"},
    {"map of one name key", "x = {a};\ny = 2;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared classes=[Map]\n  local y "
     "@1:0-1 undeclared\n"},
    {"super outside a class", "x = super.f();\n}",
     "error 0:5-10 \"'super' err\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"super without dot", "@class x = super f();\n}",
     "error 0:11-12 \"'super' err\"\nfunc f lines=0-0 @0:0-0 parms=[] class=K\n  local x @0:0-1 "
     "undeclared\n"},
    {"super member call", "@class x = super.f(1);\n}",
     "func f lines=0-0 @0:0-0 parms=[] class=K\n  local x @0:0-1 undeclared\ncall f(_ "
     "base=[int])\n"},
    {"member after dot missing", "x = a.;\n}",
     "error 0:7-8 \"missing expression\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"unexpected token after operand", "x = a b;\n}",
     "error 0:7-8 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"postfix then dot", "x = i++.b;\n}",
     "error 0:9-9 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 "
     "undeclared\n"},
    {"call arguments of every kind",
     "@parms g(a, b.c, h(), M::h(), 1.5, true, null, 42, \"s\", [1], {}, new C());\n}",
     "func f lines=0-0 @0:0-0 parms=[a, b]\n  local a @0:0-0\n  local b @0:0-0\ncall C(_)\ncall "
     "M::h(_)\ncall g(a parm=f#0 | c | h() classes=[h] | M::h() classes=[M::h] | _ base=[float] | "
     "_ base=[bool] | _ base=[null] | _ base=[int] | _ | _ classes=[Array] | _ classes=[Map] | _ "
     "classes=[C])\ncall h(_)\n"},
    {"call arguments of a member call", "g(a.b(), a.b);\n}",
     "func f lines=0-0 @0:0-0 parms=[]\ncall b(_)\ncall g(b() | b)\n"},
    {"argument ending badly", "g(a b);\n}",
     "error 0:5-6 \"missing ';'\"\nfunc f lines=0-0 @0:0-0 parms=[]\n"},
    {"long chain of operators",
     "x = a + b * c - d / e % f << g >> h > i < j >= k <= l == m != n && o || p & q | r ^ s;\n}",
     "func f lines=0-0 @0:0-0 parms=[]\n  local x @0:0-1 undeclared\n"},
};
// Derived from the array, so a new row needs no change here. This works because kExpressionCases
// is a true array at this point; on a pointer the division would give a wrong count.
const size_t kExpressionCasesCount = sizeof kExpressionCases / sizeof kExpressionCases[0];

namespace {

// Holds no state of its own. What a row needs is built inside the test, so rows cannot influence
// each other and may run alone or in any order.
class ExpressionTable : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ExpressionTable, Dump) {
  const BodyCase& tc = GetParam();
  // A copy that can be changed, because the context is taken from the body before it is read.
  std::string body = tc.body;
  // Has to run before the body is read. A leading "@class" or "@parms" sets up the surroundings,
  // seen in the dump as class=K or parms=[a, b], and does not count as source: in "@class x =
  // super f();" the variable x is expected at 0:0-1. Without "@class", the use of super is
  // reported as an error.
  BodyContext ctx = TakeBodyContext(body);
  // The whole dump is compared as one text, so an additional error, variable or call fails the row
  // just as a missing one does. The failure message prints the body as the table has it, with its
  // directive.
  EXPECT_EQ(ReadBodyDump(body, ctx), tc.dump) << tc.name << "\n" << tc.body;
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterised test and
// needs the names to be distinct. The row names contain blanks, so they pass through CaseNames,
// which reads them by the member pointer.
INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionTable, ::testing::ValuesIn(kExpressionCases),
                         CaseNames(kExpressionCases, kExpressionCasesCount, &BodyCase::name));

// The path covers the leading operand alone: "a + b.c;" gives "a". Members that are called get
// parentheses and an index leaves no trace, so "a.b(1).c;" gives "a b() c" and "a[0].b;" gives "a
// b". A parenthesised operand is represented by ")" in place of its content. Of nested literals
// just the outer one counts, which is why "[{}, new C()]" has the type Array.
struct PathCase {
  // A bare expression without a function around it, so it needs no closing brace. An empty text is
  // valid input and ends with END.
  const char* text;
  // The first line ends with the token or state at which reading stopped, and errors follow on
  // lines of their own. The two are independent: "-a.b();" reports an error yet still reaches
  // SEMICOLON, while "a b;" stops with ERROR. A leading string stops at the comparison, so "\"s\"
  // == x;" ends with EQUAL.
  const char* dump;
};
// GoogleTest finds this function through the namespace of PathCase, so it must stay beside the
// struct. Without it a row would be printed as raw bytes, here two pointers that can differ from
// run to run. The conversion to std::string has the same purpose, as a plain character pointer is
// printed with its address.
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.text));
}

// The access path of the leading operand, the classes of literals, and how
// the expression ended.
const PathCase kPathCases[] = {
    {"a.b(1).c;", "path=a b() c types=[] result=SEMICOLON\n"},
    {"M::f(x) + y;", "path=M::f() types=[] result=SEMICOLON\n"},
    {"a + b.c;", "path=a types=[] result=SEMICOLON\n"},
    {"!x.y;", "path= types=[] result=SEMICOLON\n"},
    {"(x);", "path=) types=[] result=SEMICOLON\n"},
    {"(a).b;", "path=) b types=[] result=SEMICOLON\n"},
    {"-a.b();", "path=a b() types=[] result=SEMICOLON\nerror 0:6-7 \"'++' err\"\n"},
    {"a[0].b;", "path=a b types=[] result=SEMICOLON\n"},
    {"{\"k\": [1]}", "path= types=[Map] result=RIGHT_BRACE\n"},
    {"[{}, new C()]", "path= types=[Array] result=RIGHT_BRACKET\n"},
    {"new M::C(1)", "path= types=[M::C] result=NEXT\n"},
    {"\"s\" == x;", "path= types=[] result=EQUAL\n"},
    {"a ? b : c;", "path=a types=[] result=SEMICOLON\n"},
    {"a }", "path=a types=[] result=RIGHT_BRACE\n"},
    {"a b;", "path=a types=[] result=ERROR\nerror 0:3-4 \"missing ';'\"\n"},
    {"", "path= types=[] result=END\n"},
};

// Separate from ExpressionTable because a suite has one parameter type, and these rows are
// PathCase records.
class PathTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTable, Dump) {
  const PathCase& tc = GetParam();
  // The text goes to the reader unchanged; no context is taken from it first, so the directives of
  // the body table have no place in these rows.
  EXPECT_EQ(ReadExpressionDump(tc.text), tc.dump) << tc.text;
}

// The text itself serves as the source of the name. One row is empty and others contain mostly
// punctuation, neither of which GoogleTest would accept as it stands, so CaseNames has to supply
// usable names. No count is passed here, unlike for the body table.
INSTANTIATE_TEST_SUITE_P(Paths, PathTable, ::testing::ValuesIn(kPathCases),
                         CaseNames(kPathCases, &PathCase::text));

}  // namespace
