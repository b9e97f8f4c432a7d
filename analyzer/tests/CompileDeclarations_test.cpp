// The declaration readers: modules, classes, functions, variables and
// constants, compared as dumps of the Compile after a parse of a small
// program.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CaseNames.h"
#include "CompileDump.h"
#include "NormalClass.h"
#include "Restore.h"

namespace {

// One row of the tables below: a small program and the complete dump its parse must give. The rows
// of every table go through the same body, DeclTable.Dump, which compares whole strings, so an
// extra error, a lost symbol or a changed order fails a row just as a wrong position does. All
// three pointers refer to string literals, which live as long as the program, so gtest may copy
// the rows freely.
struct DeclCase {
  // Reaches gtest by way of CaseNames and is streamed on failure. gtest takes only letters, digits
  // and underscores in a parameter name, while these hold blanks and quotes, so they cannot be
  // handed over directly. Keep them distinct within a table.
  const char* name;
  // Layout counts: lines and columns start at 0 and the end of a range is exclusive. In "module M
  // { function f() {} ..." the name f stands at column 20 and is dumped as @0:20-21, so one more
  // blank before it would move it and everything after it on that line.
  const char* text;
  const char* dump;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of DeclCase.
// Without it gtest would fall back to printing the raw bytes of the struct, which are only pointer
// values.
void PrintTo(const DeclCase& c, std::ostream* os) { *os << c.name; }

// Functions and classes of a module are dumped under a qualified key such as M::f and again inside
// the module, variables and constants only inside. The number after # counts declarations of one
// name, so a second "module M" is M#1. A failing member ends the module but does not discard it:
// after the nameless function, M is stored empty and g becomes a global function. An error at the
// end of a cut-off text has an empty range: " var a;" has 7 characters and gives 1:8-8.
const DeclCase kModules[] = {
    {"members of a module, with copies under qualified keys",
     "module M { function f() {} class C {} var v; const K = 1; }",
     "func M::f name=f lines=0-0 @0:20-21 parms=[] module=M\n"
     "class M::C name=C lines=0-0 @0:33-34 module=M ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "module M#0 lines=0-0 @0:7-8\n"
     "  var v @0:42-43\n"
     "  const K @0:51-52 const value=\"1\"\n"
     "  func f lines=0-0 @0:20-21 parms=[] module=M\n"
     "  class C lines=0-0 @0:33-34 module=M ctorDocs=[\"\"] ctorExamples=[\"\"]\n"},
    {"documentation and lines of a module and its members",
     "/* Shapes */\nmodule Geo {\n  // The origin\n  var origin;\n  private: \n}",
     "module Geo#0 lines=1-5 @1:7-10 doc=\" Shapes \"\n"
     "  var origin @3:6-12 doc=\" The origin\"\n"
     "error 4:2-9 \"error module parm!\"\n"},
    {"a statement in a module is skipped to its ';'", "module M { x = 1; function f() {} }",
     "func M::f name=f lines=0-0 @0:27-28 parms=[] module=M\n"
     "module M#0 lines=0-0 @0:7-8\n"
     "  func f lines=0-0 @0:27-28 parms=[] module=M\n"
     "error 0:11-12 \"error module parm!\"\n"},
    {"a module ends at its first failing member", "module M { function (a) {} function g() {} }",
     "func g lines=0-0 @0:36-37 parms=[]\n"
     "module M#0 lines=0-0 @0:7-8\n"
     "error 0:20-21 \"missing function name\"\n"
     "error 0:0-44 \"missing ';'\"\n"},
    {"a '}' right after a constant closes the module", "module M { const A = 1 }\nfunction f() {}",
     "func f lines=1-1 @1:9-10 parms=[]\n"
     "module M#0 lines=0-0 @0:7-8\n"
     "  const A @0:17-18 const value=\"1\"\n"},
    {"a module declared twice keeps both declarations", "module M {}\nmodule M { var x; }",
     "module M#0 lines=0-0 @0:7-8\n"
     "module M#1 lines=1-1 @1:7-8\n"
     "  var x @1:15-16\n"},
    {"a literal module name is reported and used", "module 7 { }",
     "module 7#0 lines=0-0 @0:7-8\nerror 0:7-8 \"module name must be a string\"\n"},
    {"a module without a name", "module { }", "error 0:7-8 \"missing module name\"\n"},
    {"a module without its '{' is not stored", "module M ;", "error 0:9-10 \"missing '{'\"\n"},
    {"a module that the text cuts off is stored", "module M {\n var a;",
     "module M#0 lines=0-1 @0:7-8\n  var a @1:5-6\nerror 1:8-8 \"missing '}'\"\n"},
    {"a module whose failing member the text cuts off", "module M { var a = 1",
     "module M#0 lines=0-0 @0:7-8\nerror 0:21-21 \"missing ';'\"\nerror 0:21-21 \"missing '}'\"\n"},
    {"a module and its class that the text cuts off", "module M { class C { var",
     "class M::C name=C lines=0-0 @0:17-18 module=M ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "module M#0 lines=0-0 @0:7-8\n"
     "  class C lines=0-0 @0:17-18 module=M ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:25-25 \"missing expression\"\nerror 0:25-25 \"missing '}'\"\n"
     "error 0:25-25 \"missing '}'\"\n"},
    // While a creation is typed, the "}" after it closes the function, and
    // the class after the module is not the module's.
    {"creations being typed in module functions",
     "module M {\n function a() { return new Qu(\n }\n function b() { return new Qu(1\n }\n"
     " function c() { return new Qu\n }\n}\nclass K {}",
     "func M::a name=a lines=1-2 @1:10-11 parms=[] module=M\n"
     "func M::b name=b lines=3-4 @3:10-11 parms=[] module=M\n"
     "func M::c name=c lines=5-6 @5:10-11 parms=[] module=M\n"
     "class K lines=8-8 @8:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "module M#0 lines=0-7 @0:7-8\n"
     "  func a lines=1-2 @1:10-11 parms=[] module=M\n"
     "  func b lines=3-4 @3:10-11 parms=[] module=M\n"
     "  func c lines=5-6 @5:10-11 parms=[] module=M\n"
     "error 2:1-2 \"missing ')'\"\nerror 4:1-2 \"missing ')'\"\nerror 6:1-2 \"missing '('\"\n"},
};

// A failing member, such as a nameless method or an initializer without its ';', discards the
// whole class, where a module would be kept. A token that is no member, or a "var" without a name,
// is reported and the class stays. Text that ends before the "}" still stores the class unless the
// cut-off member itself fails, as in "class C { var x = 1". A second class of the same name is
// dropped with no error. An access word holds until the next one, and public access leaves no
// access= in the dump.
const DeclCase kClasses[] = {
    {"documentation of a class", "// A\nclass A { }",
     "class A lines=1-1 @1:6-7 ctorDocs=[\" A\"] ctorExamples=[\"\"]\n"},
    {"a qualified base name is one word", "class B extends lib::Base { }",
     "class B lines=0-0 @0:6-7 extends=lib::Base ctorDocs=[\"\"] ctorExamples=[\"\"]\n"},
    {"access sections and virtual methods",
     "class P {\n  var a;\n  private:\n  // hidden\n  var b;\n  function f() {}\n  protected :\n"
     "  virtual function g();\n  public: function h() {}\n}",
     "class P lines=0-9 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  property a @1:6-7\n"
     "  property b @4:6-7 access=private doc=\" hidden\"\n"
     "  method f lines=5-5 @5:11-12 parms=[] access=private class=P\n"
     "  method g lines=7-7 @7:19-20 parms=[] access=protected class=P\n"
     "  method h lines=8-8 @8:19-20 parms=[] class=P\n"},
    {"a virtual method without a body, then a plain method",
     "class C { virtual function f(a); function g() {} }",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  method f lines=0-0 @0:27-28 parms=[a] class=C\n"
     "    local a @0:29-30\n"
     "  method g lines=0-0 @0:42-43 parms=[] class=C\n"},
    {"an access word without ':' drops the next token", "class C { public var a; }",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:17-20 \"missing ':'!\"\n"
     "error 0:21-22 \"error class parm!\"\n"},
    {"'virtual' at the end of the text ends the class", "class C { virtual",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:10-17 \"error class parm!\"\nerror 0:18-18 \"missing '}'\"\n"},
    {"a class whose failing member the text cuts off", "class C { var x = 1",
     "error 0:20-20 \"missing ';'\"\nerror 0:20-20 \"missing '}'\"\n"},
    {"'virtual' before '}' gives the '}' back", "class C { virtual }\nvar x;",
     "var x @1:4-5\n"
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:18-19 \"error class parm!\"\n"},
    {"an access word at the end of the text ends the class", "class C { private",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:10-17 \"missing ':'!\"\nerror 0:18-18 \"missing '}'\"\n"},
    {"a method twice: both are kept", "class C { function f() {} function f() {} }",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  method f lines=0-0 @0:19-20 parms=[] class=C\n"
     "  method f lines=0-0 @0:35-36 parms=[] class=C\n"
     "error 0:35-36 \"func name duplicate definition\"\n"},
    {"the first class of a name is kept", "class A {}\nclass A { var x; }",
     "class A lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"},
    {"a failing member discards its class", "class C { var 5 6; }\nfunction g() {}",
     "func g lines=1-1 @1:9-10 parms=[]\n"
     "error 0:14-15 \"var name must be a string\"\n"
     "error 0:17-18 \"missing ';'\"\n"
     "error 0:0-20 \"missing ';'\"\n"},
    {"a failing method discards its class", "class C { var a; function (x) {} }",
     // the recovery runs from "(" to the "}" of the empty body; the class's
     // own "}" is then skipped by the next recovery
     "error 0:26-27 \"missing function name\"\n"},
    {"an initializer without its ';' discards its class", "class C { var a = 1 var b; }\nvar z;",
     "var z @1:4-5\n"
     "error 0:21-24 \"missing ';'\"\n"
     "error 0:0-28 \"missing ';'\"\n"},
    {"a malformed literal where a property's name should be keeps the class",
     "class C { var 'ab'; var x; }",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  property x @0:24-25\n"
     "error 0:14-16 \"single quoted can only contain one char\"\n"
     "error 0:16-17 \"missing expression\"\n"},
    {"initializers of properties and locals record their facts in the class and module context",
     "module M {\n  var v = new Foo();\n  class C { var p = [1]; function m() { var q = {}; } }\n}",
     "class M::C name=C lines=2-2 @2:8-9 module=M ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  property p @2:16-17 classes=[Array]\n"
     "  method m lines=2-2 @2:34-35 parms=[] module=M class=C\n"
     "    local q @2:44-45 classes=[Map]\n"
     "module M#0 lines=0-3 @0:7-8\n"
     "  var v @1:6-7 classes=[Foo]\n"
     "  class C lines=2-2 @2:8-9 module=M ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "    property p @2:16-17 classes=[Array]\n"
     "    method m lines=2-2 @2:34-35 parms=[] module=M class=C\n"
     "      local q @2:44-45 classes=[Map]\n"
     "proType p inClass module=M classes=[Array]\n"
     "proType q inClass module=M classes=[Map]\n"
     "proType v module=M classes=[Foo]\n"
     "call Foo(_)\n"},
    {"a constant in a class is no member", "class C { const K = 1; var a; }",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  property a @0:27-28\n"
     "error 0:10-15 \"error class parm!\"\n"},
    {"a class in a module carries its module name to its methods",
     "module M {\n  class C extends D {\n    function f() {}\n  }\n}",
     "class M::C name=C lines=1-3 @1:8-9 module=M extends=D ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  method f lines=2-2 @2:13-14 parms=[] module=M class=C\n"
     "module M#0 lines=0-4 @0:7-8\n"
     "  class C lines=1-3 @1:8-9 module=M extends=D ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "    method f lines=2-2 @2:13-14 parms=[] module=M class=C\n"},
    {"'extends' without a name", "class C extends { }", "error 0:16-17 \"missing class name\"\n"},
    {"a literal base name", "class C extends 5 { }",
     "class C lines=0-0 @0:6-7 extends=5 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:16-17 \"class name must be a string\"\n"},
    {"a literal class name", "class 5 { }",
     "class 5 lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:6-7 \"class name must be a string\"\n"},
    {"a class without a name", "class { }", "error 0:6-7 \"missing class name\"\n"},
    {"a class without its '{'", "class C ;\nfunction f() {}",
     "func f lines=1-1 @1:9-10 parms=[]\nerror 0:8-9 \"missing '{'\"\n"},
    // While a creation is typed, the "}" after it closes the method.
    {"creations being typed in methods",
     "class C {\n function a() { var x = new Q\n }\n function b() { var x = new Q(\n }\n"
     " function c() { var x = new Q(1\n }\n}\nfunction g() {}",
     "func g lines=8-8 @8:9-10 parms=[]\n"
     "class C lines=0-7 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  method a lines=1-2 @1:10-11 parms=[] class=C\n"
     "  method b lines=3-4 @3:10-11 parms=[] class=C\n"
     "  method c lines=5-6 @5:10-11 parms=[] class=C\n"
     "error 2:1-2 \"missing '('\"\nerror 4:1-2 \"missing ')'\"\nerror 6:1-2 \"missing ')'\"\n"},
};

const DeclCase kFunctions[] = {
    {"parameters with a missing comma and a default value", "function f(a b, c = 2) {}",
     "func f lines=0-0 @0:9-10 parms=[a, b, c]\n"
     "  local a @0:11-12\n"
     "  local b @0:13-14\n"
     "  local c @0:16-17\n"},
    {"a repeated parameter name", "function f(a, a) {}",
     "func f lines=0-0 @0:9-10 parms=[a, a]\n"
     "  local a @0:14-15\n"},
    {"a second global function is reported and not stored",
     "// one\nfunction f() {}\n// two\nfunction f(x) {\n}",
     "func f lines=1-1 @1:9-10 parms=[] doc=\" one\"\n"
     "error 3:9-10 \"func name duplicate definition\"\n"},
    {"a module function twice: both are kept", "module M { function f() {} function f(a) {} }",
     "func M::f name=f lines=0-0 @0:20-21 parms=[] module=M\n"
     "module M#0 lines=0-0 @0:7-8\n"
     "  func f lines=0-0 @0:20-21 parms=[] module=M\n"
     "  func f lines=0-0 @0:36-37 parms=[a] module=M\n"
     "    local a @0:38-39\n"
     "error 0:36-37 \"func name duplicate definition\"\n"},
    {"'@logger' and '@jit' pass the documentation on",
     "// a\n@logger function f() {}\n// b\n@jit\nfunction g() {}",
     "func f lines=1-1 @1:17-18 parms=[] doc=\" a\"\n"
     "func g lines=4-4 @4:9-10 parms=[] doc=\" b\"\n"},
    {"a missing '{' reads the body all the same", "function f() return 1; }\nvar x;",
     "var x @1:4-5\n"
     "func f lines=0-0 @0:9-10 parms=[] returnBase=[int]\n"
     "error 0:13-19 \"missing '{'\"\n"
     "returnType f base=[int]\n"},
    {"';' in place of a body outside a class", "function f();\n}\nvar x;",
     "var x @2:4-5\n"
     "func f lines=0-1 @0:9-10 parms=[]\n"
     "error 0:12-13 \"missing '{'\"\n"},
    {"a function after ';' in place of a body is a statement of that body",
     "function f();\nfunction g() {}\n}\nvar x;",
     "var x @3:4-5\n"
     "func f lines=0-1 @0:9-10 parms=[]\n"
     "error 0:12-13 \"missing '{'\"\n"
     "error 1:0-8 \"err command!\"\n"
     "error 2:0-1 \"missing ';'\"\n"},
    {"default values are expressions up to their ','", "function f(a = g(1, 2), b = [1, 2], c) {}",
     "func f lines=0-0 @0:9-10 parms=[a, b, c]\n"
     "  local a @0:11-12\n"
     "  local b @0:24-25\n"
     "  local c @0:36-37\n"
     "call g(_ base=[int] | _ base=[int])\n"},
    {"a default value that fails drops the function", "function f(a = 1 2) {}\nvar x;",
     "var x @1:4-5\nerror 0:18-19 \"missing ';'\"\n"},
    {"a body that the text cuts off ends on the last line", "function f() {\n\n",
     "func f lines=0-2 @0:9-10 parms=[]\nerror 2:0-0 \"err command!\"\nerror 2:1-1 \"missing "
     "'}'\"\n"},
    {"a head that the text cuts off", "function f(a",
     "func f lines=0-0 @0:9-10 parms=[a]\n  local a @0:11-12\n"
     "error 0:11-12 \"missing '{'\"\nerror 0:11-12 \"err command!\"\n"},
    {"a literal function name", "function 5() {}",
     "func 5 lines=0-0 @0:9-10 parms=[]\nerror 0:9-10 \"func name must be a string\"\n"},
    {"a function without a name", "function () {}\nvar x;",
     "var x @1:4-5\nerror 0:9-10 \"missing function name\"\n"},
    // The line and the column of an error at the end both come from the end.
    {"a name cut off by a comment that never ends", "function /* a\nb\nc",
     "error 2:1-1 \"missing function name\"\n"},
    {"a name cut off by the end on the keyword's line", "function ",
     "error 0:0-9 \"missing function name\"\n"},
    {"a literal parameter name", "function f(5, b) {}",
     "func f lines=0-0 @0:9-10 parms=[5, b]\n"
     "  local 5 @0:11-12\n"
     "  local b @0:14-15\n"
     "error 0:11-12 \"func parm must be a string\"\n"},
    {"a token that is no parameter", "function f(a; b) {}",
     "error 0:12-13 \"missing parm name\"\n"},
    {"a ',' where a parameter should be", "function f(, a) {}",
     "func f lines=0-0 @0:9-10 parms=[a]\n"
     "  local a @0:13-14\n"
     "error 0:11-12 \"missing parm name\"\n"},
    {"a missing '(' before a parameter", "function f a) {}",
     "func f lines=0-0 @0:9-10 parms=[a]\n"
     "  local a @0:11-12\n"
     "error 0:11-12 \"missing '('\"\n"},
    {"a missing '(' before anything else", "function f; {}", "error 0:10-11 \"missing '('\"\n"},
    {"a '{' in the parameter list", "function f(a { }",
     "func f lines=0-0 @0:9-10 parms=[a]\n"
     "  local a @0:11-12\n"
     "error 0:13-14 \"missing ')'\"\n"},
};

// A leading comment goes to the first variable and a trailing one to the last; a lone variable
// gets both, joined by a newline. A literal or creation records its class at once as proType,
// while a call or a plain name leaves an assignInfo. With neither initializer nor ';', "var a //
// note\nvar b;" stores neither a nor b. The "missing expression" range lies one column right of
// the token met: in "var ;" the ';' is at column 4 and the error reads 0:5-6.
const DeclCase kVariables[] = {
    {"three globals; only the first has the documentation", "// lead\nvar a, b = new Map(), c;",
     "var a @1:4-5 doc=\" lead\"\nvar b @1:7-8 classes=[Map]\nvar c @1:22-23\n"
     "proType b classes=[Map]\ncall Map(_)\n"},
    {"the trailing comment goes to the last variable", "// lead\nvar a, b; // note",
     "var a @1:4-5 doc=\" lead\"\nvar b @1:7-8 doc=\" note\"\n"},
    {"a trailing comment alone", "var a = 1; // note", "var a @0:4-5 doc=\" note\"\n"},
    {"leading and trailing comments", "// lead\nvar a; // note",
     "var a @1:4-5 doc=\" lead\\n note\"\n"},
    {"leading and trailing comments around an initializer", "// lead\nvar a = 1; // note",
     "var a @1:4-5 doc=\" lead\\n note\"\n"},
    {"an initializer without its ';' keeps its variable but not the comment",
     "var a = new Foo() // note\nvar b;",
     "var a @0:4-5 classes=[Foo]\n"
     "error 1:1-4 \"missing ';'\"\n"
     "proType a classes=[Foo]\n"
     "call Foo(_)\n"},
    {"a failing initializer drops its variable only", "var a, b = 1 2;\nvar c;",
     "var a @0:4-5\nvar c @1:4-5\nerror 0:14-15 \"missing ';'\"\n"},
    {"initializers record direct facts for literals and creations, deferred ones otherwise",
     "var a = [1], b = {\"k\": 1}, c = new M::K(), e = f(), g = h;",
     "var a @0:4-5 classes=[Array]\n"
     "var b @0:13-14 classes=[Map]\n"
     "var c @0:27-28 classes=[M::K]\n"
     "var e @0:43-44\n"
     "var g @0:52-53\n"
     "proType a classes=[Array]\n"
     "proType b classes=[Map]\n"
     "proType c classes=[M::K]\n"
     "assignInfo e <- f()\n"
     "assignInfo g <- h\n"
     "call M::K(_)\n"
     "call f(_)\n"},
    {"no ';': no trailing comment, and the next token is taken", "var a // note\nvar b;",
     "error 1:1-4 \"missing ';'\"\n"},
    {"a literal variable name is used", "var 5;",
     "var 5 @0:4-5\nerror 0:4-5 \"var name must be a string\"\n"},
    {"the first global of a name is kept", "var a; // one\nvar a; // two",
     "var a @0:4-5 doc=\" one\"\n"},
    {"a declaration without a name ends at its ';'", "var ;\nclass D {}",
     "class D lines=1-1 @1:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:5-6 \"missing expression\"\n"},
    {"a missing name after ','", "var a, ;\nvar b;",
     "var a @0:4-5\nvar b @1:4-5\nerror 0:8-9 \"missing expression\"\n"},
    {"a missing name before '=' skips the declaration", "var = f(1);\nconst K = 2;",
     "const K @1:6-7 const value=\"2\"\nerror 0:5-6 \"missing expression\"\n"},
    {"a declaration without a name keeps its class", "class C { var ; var x; }",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  property x @0:20-21\n"
     "error 0:15-16 \"missing expression\"\n"},
    {"a '}' where the name should be closes the class", "class C { var }\nvar y;",
     "var y @1:4-5\n"
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "error 0:15-16 \"missing expression\"\n"},
    {"the end of the text where the name should be", "var \n",
     "error 1:1-1 \"missing expression\"\n"},
    {"a function body keeps its '}' after 'var' without a name", "function f() { var }\nvar y;",
     "var y @1:4-5\nfunc f lines=0-0 @0:9-10 parms=[]\nerror 0:20-21 \"missing expression\"\n"},
    {"a method keeps its class after 'var' without a name",
     "class C { function m() { var ; var x; } var p; }",
     "class C lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
     "  property p @0:44-45\n"
     "  method m lines=0-0 @0:19-20 parms=[] class=C\n"
     "    local x @0:35-36\n"
     "error 0:30-31 \"missing expression\"\n"},
    {"locals of nested blocks belong to the function",
     "function f() { var a; { var b; { var a; } } }",
     "func f lines=0-0 @0:9-10 parms=[]\n  local a @0:19-20,0:37-38\n  local b @0:28-29\n"},
    {"'var' with a missing name in a module", "module M { var }",
     "module M#0 lines=0-0 @0:7-8\nerror 0:16-17 \"missing expression\"\n"},
};

// A value is kept as text and not computed: "-1" is two tokens and becomes "- 1", and a string
// loses its quotes. With "const A = 1, B = 2;" B is skipped without an error and reading goes on
// after the ';', so v is still found. A repeated name keeps the first value, also without an
// error. A constant with no value is stored and its dump line simply ends in "const".
const DeclCase kConstants[] = {
    {"the value of a string constant is its body", "const S = \"x y\";",
     "const S @0:6-7 const value=\"x y\"\n"},
    {"the value is the tokens joined by one blank", "const N = -1;",
     "const N @0:6-7 const value=\"- 1\"\n"},
    {"only the first constant of a list", "const A = 1, B = 2;\nvar v;",
     "var v @1:4-5\nconst A @0:6-7 const value=\"1\"\n"},
    {"documentation and trailing comment", "// lead\nconst K = 1; // note",
     "const K @1:6-7 const value=\"1\" doc=\" lead\\n note\"\n"},
    {"a constant without a value", "const K;", "const K @0:6-7 const\n"},
    {"a constant without a name", "const ;\nvar v;",
     "var v @1:4-5\nerror 0:7-8 \"missing expression\"\n"},
    {"a literal constant name", "const 1 = 2;",
     "const 1 @0:6-7 const value=\"2\"\nerror 0:6-7 \"const name must be a string\"\n"},
    {"the first constant of a name is kept", "const K = 1;\nconst K = 2;",
     "const K @0:6-7 const value=\"1\"\n"},
};

// Has no members because the rows share no state; it exists so that several tables can be
// instantiated over one test body.
class DeclTable : public ::testing::TestWithParam<DeclCase> {};

// Runs once for each row of each instantiated table, so a wrong row fails under its own name and
// does not hide the others.
TEST_P(DeclTable, Dump) {
  const DeclCase& tc = GetParam();
  // The name and the text are added to the message only on failure; with the text at hand the
  // columns in the two dumps can be counted.
  EXPECT_EQ(ParseExactAndDump(tc.text), tc.dump) << tc.name << "\n" << tc.text;
}

// The first argument is a prefix that has to differ between the instantiations of DeclTable.
// ValuesIn and CaseNames must be given the same array, or the names would belong to other rows. A
// new table is not run until it has an instantiation like this.
INSTANTIATE_TEST_SUITE_P(Modules, DeclTable, ::testing::ValuesIn(kModules),
                         CaseNames(kModules, &DeclCase::name));
INSTANTIATE_TEST_SUITE_P(Classes, DeclTable, ::testing::ValuesIn(kClasses),
                         CaseNames(kClasses, &DeclCase::name));
INSTANTIATE_TEST_SUITE_P(Functions, DeclTable, ::testing::ValuesIn(kFunctions),
                         CaseNames(kFunctions, &DeclCase::name));
INSTANTIATE_TEST_SUITE_P(Variables, DeclTable, ::testing::ValuesIn(kVariables),
                         CaseNames(kVariables, &DeclCase::name));
INSTANTIATE_TEST_SUITE_P(Constants, DeclTable, ::testing::ValuesIn(kConstants),
                         CaseNames(kConstants, &DeclCase::name));

// The readers leave no context behind them, whatever path they took out.
TEST(Declarations, ContextIsEmptyAfterEveryReader) {
  // Every text makes a reader leave early. The first four fail on a property, a nameless method, a
  // nameless module function and a bad parameter list; the last three stop in the middle of a
  // class, a nested class and an initializer.
  const char* texts[] = {"class C { var 5 6; }",
                         "class C { function (x) {} }",
                         "module M { function (a) {} }",
                         "function f(a; b) {}",
                         "class C { virtual",
                         "module M { class C { var",
                         "var a = "};
  // Each text gets its own Compile, so a pointer left set by one text cannot be blamed on the
  // next.
  for (const char* text : texts) {
    Compile c(nullptr);
    // Only makes the text current. The test then calls the readers itself, which lets it look at
    // the context between two declarations; Init, used further down, parses the whole text in one
    // call.
    c.BeginText(text, strlen(text));
    // Goes on after a reader has failed, because the tokens it leaves behind are read as top-level
    // commands and must not set a context either. The bound of 64 commands ends the test even if
    // some command does not move m_cur.
    for (int i = 0; i < 64 && c.m_cur < c.m_end; ++i) {
      // The keyword has to be consumed here first, since each reader starts at the token after it.
      // The result is kept in t, so at most one of the readers below runs for a command.
      COMPILE_STATE t = c.ReadCommandNoNotes();
      if (t == CS_CLASS) c.ReadClass();
      if (t == CS_MODULE) c.ReadModule();
      if (t == CS_FUNCTION) c.ReadFunc(false);
      // The argument true marks the declaration as top-level. With false and no context the
      // variable would be dropped, as a later test shows.
      if (t == CS_VAR) c.ReadVar(true);
      // Checked after every command, not just at the end, so a pointer set by one reader and
      // cleared by a later one is still noticed. A pointer left set would misplace what follows:
      // with m_curFunc set, for example, a variable goes to that function's locals.
      EXPECT_EQ(c.m_curPro, nullptr) << text;
      EXPECT_EQ(c.m_curFunc, nullptr) << text;
      EXPECT_EQ(c.m_curClass, nullptr) << text;
      EXPECT_EQ(c.m_curModule, nullptr) << text;
    }
  }
}

// A "var" without a name inside a function body: reported, and a "}" read
// where the name should be is left for the body, which it closes.
TEST(Declarations, VarWithoutNameInAFunctionGivesTheBraceBack) {
  const std::string text = "var }";
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  FuncStruct fn;
  fn.name = "f";
  // Stands in for ReadFunc, so that ReadVar runs as it would inside a body without a whole
  // function being parsed.
  c.m_curFunc = &fn;
  ASSERT_EQ(c.ReadCommandNoNotes(), CS_VAR);
  // The missing name is reported but the result is the same CS_NEXT that a good "var a;" gives, so
  // the caller carries on with the body.
  EXPECT_EQ(c.ReadVar(false), CS_NEXT);
  // The same "}" comes out again as a command. If ReadVar had consumed it, the body would miss its
  // end and run on into the code after the function.
  EXPECT_EQ(c.ReadCommandNoNotes(), CS_RIGHT_BRACE);
  EXPECT_EQ(DumpErrors(c), "error 0:5-6 \"missing expression\"\n");
  // No record with an empty name may be left among the locals.
  EXPECT_TRUE(fn.locals.empty());
}

// Locals of a function: a redeclaration adds a position to the first record.
TEST(Declarations, LocalDeclaredTwiceGainsAPosition) {
  // In the second declaration a comes last, so the trailing comment " two" is meant for a record
  // that already has " one". The expected dump shows that the first documentation stays and that b
  // gets none.
  const std::string text = "var a; // one\nvar b, a = x; // two\n";
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  FuncStruct fn;
  fn.name = "f";
  // Public access adds nothing to the dump line; another value would show up as access= in the
  // string compared below.
  fn.access = CS_PUBLIC;
  // Set once for both declarations: the second one also lands in fn, so ReadVar has to leave this
  // pointer as it found it.
  c.m_curFunc = &fn;
  ASSERT_EQ(c.ReadCommandNoNotes(), CS_VAR);
  EXPECT_EQ(c.ReadVar(false), CS_NEXT);
  ASSERT_EQ(c.ReadCommandNoNotes(), CS_VAR);
  // Here the list ends with an initializer and the result is CS_SEMICOLON, not the CS_NEXT of the
  // plain "var a;" above. Callers have to take both as success.
  EXPECT_EQ(c.ReadVar(false), CS_SEMICOLON);
  c.m_curFunc = nullptr;
  // The function line shows lines=0-0 @0:0-0 because fn was made by hand and no reader gave it a
  // position. Local a carries both places, 0:4-5 from the first line and 1:7-8 from the second.
  EXPECT_EQ(DumpFunc("func", "f", fn, ""),
            "func f lines=0-0 @0:0-0 parms=[]\n"
            "  local a @0:4-5,1:7-8 doc=\" one\"\n"
            "  local b @1:4-5\n");
  // Unlike a repeated function, a repeated local is not an error.
  EXPECT_TRUE(c.m_errors.empty());
  // With a function as context nothing may reach the globals as well.
  EXPECT_TRUE(c.m_globeVars.empty());
}

// Outside every function, class and module a "var" that is not top-level is
// dropped.
TEST(Declarations, VarOutsideEveryContextIsDroppedUnlessTopLevel) {
  const std::string text = "var a;";
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  ASSERT_EQ(c.ReadCommandNoNotes(), CS_VAR);
  // Dropping the variable is no failure: the whole declaration is consumed and the result is
  // CS_NEXT, as if it had been stored.
  EXPECT_EQ(c.ReadVar(false), CS_NEXT);
  EXPECT_TRUE(c.m_globeVars.empty());
}

// A callback method of a built-in class learns its parameters' classes.
TEST(Declarations, CallbackParametersTakeTheirClassesFromTheCatalog) {
  // Declared before the registry and therefore destroyed after it, so the static pointer gets its
  // earlier value back once the registry is gone and later tests in the process do not see it.
  Restore<NormalClass*> saved(NormalClass::m_pThis);
  {
    // Nothing below passes this object to Compile; the parser can only come to it through the
    // static pointer saved above, so it must be alive while Init runs.
    NormalClass registry;
    // The entry is keyed by the method's name alone, and its types are matched by position: req
    // takes "Request" and res takes "Response". H has no base class, so the match does not depend
    // on one.
    registry.m_classFuncParmType["OnEvent"].parmTypes = {"Request", "Response"};
    // The other two functions are the counterexamples: the OnEvent with one parameter and the
    // global OnEvent with two both end up without classes, the latter although its name and
    // parameter count fit the entry.
    const std::string text =
        "class H { function OnEvent(req, res) {} function OnEvent(a) {} }\nfunction OnEvent(x, y) "
        "{}";
    Compile c(nullptr);
    c.Init(text.data(), text.size());
    // Only the symbols are dumped. The second OnEvent in H is a repeated method, which the class
    // table shows as kept but reported; that error line has no place in this string.
    EXPECT_EQ(DumpSymbols(c),
              "func OnEvent lines=1-1 @1:9-16 parms=[x, y]\n"
              "  local x @1:17-18\n"
              "  local y @1:20-21\n"
              "class H lines=0-0 @0:6-7 ctorDocs=[\"\"] ctorExamples=[\"\"]\n"
              "  method OnEvent lines=0-0 @0:19-26 parms=[req, res] class=H\n"
              "    local req @0:27-30 classes=[Request]\n"
              "    local res @0:32-35 classes=[Response]\n"
              "  method OnEvent lines=0-0 @0:49-56 parms=[a] class=H\n"
              "    local a @0:57-58\n");
  }
}

TEST(Declarations, SameTextTwiceGivesSameDump) {
  // Mixes nested declarations with a "var" that lacks its name, so the dumps compared hold an
  // error as well as symbols.
  const std::string text =
      "module M { function f(a, b = 1) {} class C extends B { private: var p; } const K = 1; }\n"
      "class D { var ; function g() {} }\nvar x, y;\n";
  Compile c(nullptr);
  c.Init(text.c_str());
  // Taken as a separate string before the second run, which works on the same object.
  const std::string first = DumpCompile(c);
  // Init has to clear what the first run stored. Otherwise the second M would be listed as M#1
  // beside M#0, and f would be reported as a duplicate definition.
  c.Init(text.c_str());
  EXPECT_EQ(DumpCompile(c), first);
}

}  // namespace
