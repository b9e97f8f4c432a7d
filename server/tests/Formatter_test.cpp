// The formatter's layout: golden pairs of input and output lines for every
// declaration and statement form, comments, and the fallback that copies
// the rest unchanged from the first token without a place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatText.h"

namespace {

// One layout case. The name only labels a failure; the output is compared byte for byte, so blanks
// and TABs at the end of a line count too, as in "\tdo " or a line that is just "\t\t".
struct GoldenCase {
  const char* name;
  std::string input;
  // Lines without their line breaks. A last "" is the empty line that ends a text laid out to its
  // end; where the rest is copied instead, the list stops at the last copied line.
  std::vector<std::string> output;
};

// Each case formats to its lines, and formatting them again changes nothing.
void ExpectGolden(const GoldenCase* cases, size_t n) {
  // FormatLines and FormatDocument build a new compiler or document at each call, so no case
  // depends on the ones before it. A failed EXPECT does not leave the loop: the later cases still
  // run.
  for (size_t i = 0; i < n; ++i) {
    const GoldenCase& c = cases[i];
    EXPECT_EQ(FormatLines(c.input), c.output) << c.name << "\ninput: " << c.input;
    // The expected lines as a document. Each gets a CR LF, the last one included: "var a;", "var
    // b;", "" become "var a;\r\nvar b;\r\n\r\n". CR LF is then the first line break of the text,
    // and so the one its formatted text is given.
    std::string output;
    for (const std::string& line : c.output) output += line + "\r\n";
    // The second pass goes through CodeFile and the client's edits, not through FormatLines, so it
    // also fails when an edit is refused. An expected output must therefore be a fixed point of
    // the formatter, not just the right answer for its input.
    EXPECT_EQ(FormatDocument(output), output) << c.name;
  }
}

}  // namespace

// Most of these cases pin where empty lines go. Declarations of one kind stay together and a
// change of kind is set apart: two vars adjoin, then an empty line comes before the const. A
// statement such as "x=1;" follows a var without one, and two of them written on one line stay on
// it.
TEST(Formatter, Declarations) {
  const GoldenCase cases[] = {
      {"function with a default value",
       "function f(a,b=1){return a+b;}",
       {"function f(a,b = 1)", "{", "\treturn a + b;", "}", ""}},
      {"class with a base",
       "class A extends B { var x; function f() {} }",
       {"class A extends B", "{", "\tvar x;", "", "\tfunction f()", "\t{", "\t}", "}", ""}},
      {"module",
       "module M{function g( ){ }}",
       {"module M", "{", "\tfunction g()", "\t{", "\t}", "}", ""}},
      {"virtual function",
       "class A{virtual function f(x){x++;}}",
       {"class A", "{", "\tvirtual function f(x)", "\t{", "\t\tx++;", "\t}", "}", ""}},
      {"imports then a function",
       "import a;import lib/b.ov\nfunction f(){}",
       {"import a;", "import lib/b.ov", "", "function f()", "{", "}", ""}},
      {"a comment between an import and its semicolon",
       "import a /* c */ ;\n",
       {"import a\t/* c */;", ""}},
      {"var group then const",
       "var a=1;var b;\nconst C=2;",
       {"var a = 1;", "var b;", "", "const C = 2;", ""}},
      {"a word statement takes the blank line",
       "var a;\nx=1;y=2;\nfunction f(){}\nz();",
       {"var a;", "x = 1;y = 2;", "", "function f()", "{", "}", "z();", ""}},
      {"a stray semicolon between two vars", "var a;;var b;", {"var a;", "var b;", ""}},
      {"@logger before a function",
       "@logger\nfunction f(){}",
       {"@logger", "function f()", "{", "}", ""}},
  };
  // The count comes from the array itself, so a case can be added without touching this call. It
  // holds only while cases is an array here; on a pointer the division would give a wrong number.
  ExpectGolden(cases, sizeof cases / sizeof cases[0]);
}

TEST(Formatter, Statements) {
  // Spacing depends on the form. A "while" that opens a loop has a blank before its parenthesis,
  // the one that closes a do has none. After a case label only the first statement is indented
  // further: a() gets three TABs, b() and break get two. An "if" directly inside an "if" leaves a
  // line of TABs before it and two empty lines after it.
  const GoldenCase cases[] = {
      {"if else-if else at level 1",
       "function f(){if (a) b(); else if (c) d(); else e();}",
       {"function f()", "{", "\tif (a)", "\t\tb();", "\telse if (c)", "\t\td();", "\telse",
        "\t\te();", "}", ""}},
      {"if in if",
       "function f(){if (a) if (b) x();y();}",
       {"function f()", "{", "\tif (a)", "\t\t", "\t\tif (b)", "\t\t\tx();", "", "", "\ty();", "}",
        ""}},
      {"for with an empty header",
       "function f(){for (;;) { }}",
       {"function f()", "{", "\tfor (; ; )", "\t{", "\t}", "}", ""}},
      {"for",
       "function f(){for (var i=0,j=1;i<n;i++,j--) x(i);}",
       {"function f()", "{", "\tfor (var i = 0,j = 1; i < n; i++,j--)", "\t\tx(i);", "}", ""}},
      {"do-while",
       "function f(){do { x++; } while (x < 3);}",
       {"function f()", "{", "\tdo ", "\t{", "\t\tx++;", "\t} while(x < 3);", "}", ""}},
      {"while",
       "function f(){while(a){b();}}",
       {"function f()", "{", "\twhile (a)", "\t{", "\t\tb();", "\t}", "}", ""}},
      {"foreach and foreach_reverse",
       "function f(){foreach (k, v : m) { x(); }foreach_reverse(k,v:m.list()){}}",
       {"function f()", "{", "\tforeach (k,v : m)", "\t{", "\t\tx();", "\t}", "",
        "\tforeach_reverse (k,v : m.list())", "\t{", "\t}", "}", ""}},
      {"switch",
       "function f(){switch (v) { case 1: a(); b(); break; default: c(); }}",
       {"function f()", "{", "\tswitch (v)", "\t{", "\t\tcase 1:", "\t\t\ta();", "\t\tb();",
        "\t\tbreak;", "\t\tdefault:", "\t\t\tc();", "\t}", "}", ""}},
      {"case with a block and a string label",
       "function f(){switch(v){case \"a\":case 'b':{x();}}}",
       {"function f()", "{", "\tswitch (v)", "\t{", "\t\tcase \"a\":", "\t\tcase 'b':", "\t\t{",
        "\t\t\tx();", "\t\t}", "\t}", "}", ""}},
      {"try catch finally",
       "function f(){try{a();}catch(e){b();}finally{c();}}",
       {"function f()", "{", "\ttry", "\t{", "\t\ta();", "\t}", "\tcatch (e)", "\t{", "\t\tb();",
        "\t}", "\tfinally", "\t{", "\t\tc();", "\t}", "}", ""}},
      {"simple statements",
       "function f(){var x=-1;print x;return;f(a, b);super.g();new A();}",
       {"function f()", "{", "\tvar x =  - 1;", "\tprint x;", "\treturn ;", "\tf(a,b);",
        "\tsuper.g();", "\tnew A();", "}", ""}},
      {"expressions",
       "function f(){x=a?b:c;m={a:1,b:[1,2]};y=!ok && ~z>=3<<1;s='\\n'+\"q\\\"r\";}",
       {"function f()", "{", "\tx = a ? b : c;", "\tm = {a : 1,b : [1,2]};",
        "\ty = !ok && ~z >= 3 << 1;", "\ts = '\\n' + \"q\\\"r\";", "}", ""}},
      {"foreach_del is an expression statement",
       "function f(){foreach_del (k, v : m) { x = 1; }\ny = 2;}",
       {"function f()", "{", "\tforeach_del(k,v : m){x = 1;}y = 2;", "}", ""}},
      {"a blank line before a nested function",
       "class A{var a;function f(){}}",
       {"class A", "{", "\tvar a;", "", "\tfunction f()", "\t{", "\t}", "}", ""}},
  };
  // The second pass matters most for the uneven blanks: "x =  - 1" goes in with two blanks after
  // the "=" and must come out with two, not one or three.
  ExpectGolden(cases, sizeof cases / sizeof cases[0]);
}

TEST(Formatter, Comments) {
  // What a comment becomes depends on where it stands. After a statement it follows a TAB on the
  // same line; inside an expression a short block comment is joined into one line; on lines of its
  // own it keeps its line breaks and takes the indentation of its block. After a line comment the
  // expression has to go on in a new line, or "c;" would become part of the comment.
  const GoldenCase cases[] = {
      {"after a statement", "x = 1;   // count\n", {"x = 1;\t// count", ""}},
      {"inside an expression",
       "function f(){a = b + // note\nc;}",
       {"function f()", "{", "\ta = b + // note", "\tc;", "}", ""}},
      {"a short block comment is joined, a blank for each line break",
       "x = a + /* one\n   two */ b;",
       {"x = a + /* one two */b;", ""}},
      {"the words of a joined comment stay apart",
       "var x = 1 + /* first\n       second */ 2;",
       {"var x = 1 + /* first second */2;", ""}},
      {"a joined comment: one blank for blanks, tabs and empty lines around a line break",
       "x = a + /*one  \n\n\t\ttwo\n\tthree\n*/ b;",
       {"x = a + /*one  two three */b;", ""}},
      {"top level comments",
       "// head\n/* a\n   b */\n/* c */\nvar x;",
       {"// head", "/* a", "b */", "/* c */", "var x;", ""}},
      {"block comment in a block",
       "function f(){\n  /* a\n     b */\n  x();\n}",
       {"function f()", "{", "\t/* a", "\tb */", "\tx();", "}", ""}},
      {"comment after a brace",
       "function f() {\nif (a) { // why\nx(); } // done\n}",
       {"function f()", "{", "\tif (a)", "\t{", "\t\t// why", "\t\tx();", "\t}\t// done", "}", ""}},
      {"CR LF line comment", "x = 1; // c\r\ny = 2;\r\n", {"x = 1;\t// c", "y = 2;", ""}},
      {"a block comment with CR LF is joined into one line",
       "x = a /* p\r\n q */ + b;",
       {"x = a /* p q */+ b;", ""}},
  };
  // In the CR LF cases a "\r" left at the end of a comment would show up as a difference, since
  // the expected lines hold none.
  ExpectGolden(cases, sizeof cases / sizeof cases[0]);
}

// The tokens before the failing one are laid out, and the copy starts on a new line. "x = a !b;"
// gives "x = a" and then "!b;". Copied lines get no indentation, even in a block, and no closing
// brace is added for a block that the text leaves open.
TEST(Formatter, FallsBackFromTheFirstTokenWithoutAPlace) {
  // The copy starts at a token, not at the start of its line: "  print x;" loses its two blanks,
  // while the next line, "  y  =  1;", keeps all of its own. A comment just before the failing
  // token is copied with it.
  const GoldenCase cases[] = {
      {"print at the top level",
       "var a;\n  print x;\n  y  =  1;\n",
       {"var a;", "", "print x;", "  y  =  1;"}},
      {"@jit function", "x();\n@jit function f() {}", {"x();@jit", "function f() {}"}},
      {"unterminated string",
       "function f() {\nx = a + \"abc;\ny();\n}",
       {"function f()", "{", "\tx = a + ", "\"abc;", "y();", "}"}},
      {"two operands in a row", "x = 1\ny = 2;\n", {"x = 1", "y = 2;"}},
      {"a string after a word", "f(a \"s\");", {"f(a", "\"s\");"}},
      {"not after a word", "x = a !b;", {"x = a", "!b;"}},
      {"a word after @logger", "@logger x = 1;", {"@logger", "x = 1;"}},
      // Written together, a decimal integer and a "." would be read as one
      // number: «3.b».
      {"a point after a decimal integer", "var a = 3 .b;", {"var a = 3", ".b;"}},
      {"a point after a decimal integer on the next line", "3\n.\"\"", {"3", ".\"\""}},
      {"a point after a decimal integer in a block",
       "function f(){ x = 3 . y; }",
       {"function f()", "{", "\tx = 3", ". y; }"}},
      {"a comment before the failing token is kept", "x = a /* c */ if", {"x = a", "/* c */ if"}},
      {"an operator cut off by the end of the text", "var a;\n+", {"var a;", "", "+"}},
      {"in a block", "function f(){\n\tx = 1;\n-", {"function f()", "{", "\tx = 1;", "-"}},
      {"lines end as they may", "print a;\r\nb\rc\n\nd\n", {"print a;", "b", "c", "", "d"}},
      {"the end of the text inside a block",
       "function f(){ x(); ",
       {"function f()", "{", "\tx();"}},
  };
  // On the second pass the output has to fail at the same token and be copied again as it is,
  // without gaining an empty line at its end.
  ExpectGolden(cases, sizeof cases / sizeof cases[0]);
}

// Where the layout of a first format would lead the next one to decide
// otherwise: the output of each case is formatted again by ExpectGolden.
TEST(Formatter, FormatsItsOwnOutputAlike) {
  // Serves as a name of 130 bytes and, within quotes, as a string literal of 132.
  const std::string far(130, 'w');  // a token far enough to keep its line
  const GoldenCase cases[] = {
      {"a block comment left open to the end of the text",
       "x = 1;\n/* open\n  end\n",
       {"x = 1;", "", "/* open", "end"}},
      {"a block comment left open after a statement", "x;/*", {"x;\t/*"}},
      {"a block comment left open after a statement, over lines",
       "x = 1; /* open\n  end\n",
       {"x = 1;\t/* open", "end"}},
      {"a kept line break after a line comment takes the line it left",
       "function f(){\nx = a + // c\n\n" + far + ";\n}",
       {"function f()", "{", "\tx = a + // c", "\t" + far + ";", "}", ""}},
      {"a second operand on a line of its own", "f(a\n" + far + ");", {"f(a", far + ");"}},
      {"a second operand far away", "f(a\"" + far + "\");", {"f(a", "\"" + far + "\");"}},
      {"new after a word", "x = a new B();", {"x = a", "new B();"}},
      {"stray semicolons between imports", "import a;;import b;", {"import a;", "import b;", ""}},
      {"a stray semicolon before a class in a block",
       "function f(){x();;\nclass A{}}",
       {"function f()", "{", "\tx();", "", "\tclass A", "\t{", "\t}", "}", ""}},
      {"a stray semicolon before else",
       "function f(){if (a) x(); ; else y();}",
       {"function f()", "{", "\tif (a)", "\t\tx();", "\t", "; else y();}"}},
      {"a joined block comment does not close early",
       "x = a /* b *\n  / c */ + d;",
       {"x = a /* b * / c */+ d;", ""}},
      {"a comment after the brace of a class",
       "class A { // c\nvar x;}",
       {"class A\t// c", "{", "\tvar x;", "}", ""}},
      {"a comment before the brace of a class",
       "class A // c\n{var x;}",
       {"class A\t// c", "{", "\tvar x;", "}", ""}},
      {"comments before the brace of a try",
       "function f(){try /* a */\n// b\n{x();}catch(e){}}",
       {"function f()", "{", "\ttry\t/* a */", "\t// b", "\t{", "\t\tx();", "\t}", "\tcatch (e)",
        "\t{", "\t}", "}", ""}},
  };
  ExpectGolden(cases, sizeof cases / sizeof cases[0]);
}
