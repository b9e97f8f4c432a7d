// Whole documents through the parse: the type facts that assignments,
// call arguments and returns leave (direct and deferred), and the statement
// forms and recoveries that need real declarations around them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CaseNames.h"
#include "CompileDump.h"
#include "NormalClass.h"
#include "Restore.h"

namespace {

// Checks what a full parse of a document records, by comparing one dump text per case. Two tables
// of name, document and expected dump feed two suites, TypeFacts and Programs, which share the
// fixture WithCatalog. For each case the fixture takes hold of the static catalog pointer, builds
// a NormalClass with four return types of its own and destroys it afterwards; in between, the test
// hands the document to ParseAndDump. Expected dumps depend on those four entries, so a change to
// them has to go together with the rows that use them.
struct ProgramCase {
  // Used three times: as the last part of the gtest name, as the printed form of the parameter and
  // at the head of a failure message. It has to be unique within its table, because gtest stops on
  // duplicate test names.
  const char* name;
  // A complete document, unlike the single bodies of the statement table, so functions have real
  // positions: in "function f()" the name stands at column 9 and is expected as @0:9-10. Each line
  // break in the text moves the following positions to the next line, counted from zero.
  const char* text;
  // The whole dump in its fixed order: functions, classes and modules first, then errors, then the
  // type facts, and the calls last. All three members point to string literals, which live as long
  // as the program, so gtest can copy rows freely.
  const char* dump;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ProgramCase. Without it gtest would print the bytes of the struct, which are three pointers and
// tell a reader nothing.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

// A catalog whose return-type tables hold a few keys of the tests' own.
class WithCatalog : public ::testing::TestWithParam<ProgramCase> {
 protected:
  // Runs before each case, after the fixture's members are built, so savedCatalog_ has already
  // taken the earlier pointer when the new catalog appears. The entries have to be complete here,
  // because the test body starts parsing at once.
  void SetUp() override {
    // A new object for every case, so nothing that one parse might leave in the catalog can reach
    // the next.
    catalog_.reset(new NormalClass());
    // The key is the class, a dot and the method. With "list = []" the variable has the class
    // Array, so "x = list.size()" finds "Array.size" and x gets base=[int]. Basic types have this
    // table of their own and show up as "base", not as "classes".
    catalog_->m_funcReturnBaseType["Array.size"] = "int";
    // Gives a class as the result, so "y = list.first()" expects classes=[Node], and a function
    // that returns list.first() expects returns=[Node]. "Array.nothing" has no entry here, which
    // is why z = list.nothing() is expected as the deferred line "assignInfo z <- nothing()".
    catalog_->m_funcReturnType["Array.first"] = "Node";
    // Serves the case where a holds both A and B. The argument a.b() is looked up once per class:
    // "A.b" has no entry and "B.b" gives R, so the dump shows classes=["", R]. For a.get() neither
    // class has an entry, and both places are empty.
    catalog_->m_funcReturnType["B.b"] = "R";
    // A plain function has a key without class or dot. It settles "z = make()" as Made directly,
    // while "x = g()" in the same row has no entry and leaves "assignInfo x <- g()".
    catalog_->m_funcReturnType["make"] = "Made";
  }
  // Destroys the catalog while savedCatalog_ still exists, before the fixture's own members are
  // torn down.
  void TearDown() override { catalog_.reset(); }
  // Built with the fixture object, so it receives NormalClass::m_pThis as it was before SetUp.
  // Members are destroyed in reverse order of declaration, so this one outlives catalog_; with the
  // two lines swapped, only TearDown would keep that order.
  Restore<NormalClass*> savedCatalog_{NormalClass::m_pThis};
  // Sole owner of the catalog, empty until SetUp and again after TearDown. The fixture never
  // assigns m_pThis itself, so rows that expect a catalog type also rely on NormalClass making the
  // new object known to the parse.
  std::unique_ptr<NormalClass> catalog_;
};

// A source whose type is known gives a "proType" or "returnType" line; one that is not yet known
// gives "assignInfo" or "returnInfo" with the name to look up later. For f(a, y0), "w = y0"
// expects parm=f#1, since parameters count from zero, and "v = M::y" keeps context=M. Literals
// such as 5 leave no fact when assigned, but do when returned. After "x = a" with a of class A, "x
// += new B()" adds to the list and gives [A, B], whereas "x += y" leaves nothing to look up.
const ProgramCase kFactCases[] = {
    {"member call with a catalog return type",
     "function f() {\n  list = [];\n  x = list.size();\n  y = list.first();\n  z = "
     "list.nothing();\n}",
     "func f lines=0-5 @0:9-10 parms=[]\n  local list @1:2-6 undeclared classes=[Array]\n  local x "
     "@2:2-3 undeclared base=[int]\n  local y @3:2-3 undeclared classes=[Node]\n  local z @4:2-3 "
     "undeclared\nproType list classes=[Array]\nproType x base=[int]\nproType y "
     "classes=[Node]\nassignInfo z <- nothing()\ncall first(_)\ncall nothing(_)\ncall size(_)\n"},
    {"property of a script class",
     "class Node {\n  var child = new Node();\n}\nfunction f() {\n  obj = new Node();\n  x = "
     "obj.child;\n}",
     "func f lines=3-6 @3:9-10 parms=[]\n  local obj @4:2-5 undeclared classes=[Node]\n  local x "
     "@5:2-3 undeclared classes=[Node]\nclass Node lines=0-2 @0:6-10 ctorDocs=[\"\"] "
     "ctorExamples=[\"\"]\n  property child @1:6-11 classes=[Node]\nproType child inClass "
     "classes=[Node]\nproType obj classes=[Node]\nproType x classes=[Node]\ncall Node(_)\ncall "
     "Node(_)\n"},
    {"variable and parameter sources", "function f(a, y0) {\n  x = y;\n  w = y0;\n  v = M::y;\n}",
     "func f lines=0-4 @0:9-10 parms=[a, y0]\n  local a @0:11-12\n  local v @3:2-3 undeclared\n  "
     "local w @2:2-3 undeclared\n  local x @1:2-3 undeclared\n  local y0 @0:14-16\nassignInfo v <- "
     "y context=M\nassignInfo w <- y0 parm=f#1\nassignInfo x <- y\n"},
    {"call sources", "function f() {\n  x = g();\n  y = M::g();\n  z = make();\n}",
     "func f lines=0-4 @0:9-10 parms=[]\n  local x @1:2-3 undeclared\n  local y @2:2-3 "
     "undeclared\n  local z @3:2-3 undeclared classes=[Made]\nproType z classes=[Made]\nassignInfo "
     "x <- g()\nassignInfo y <- g() context=M\ncall M::g(_)\ncall g(_)\ncall make(_)\n"},
    {"literals record nothing", "function f() {\n  x = 5;\n  y = \"s\";\n  z = true;\n}",
     "func f lines=0-4 @0:9-10 parms=[]\n  local x @1:2-3 undeclared\n  local y @2:2-3 "
     "undeclared\n  local z @3:2-3 undeclared\n"},
    {"known variable gives its classes",
     "function f() {\n  a = new A();\n  x = a;\n  x += new B();\n}",
     "func f lines=0-4 @0:9-10 parms=[]\n  local a @1:2-3 undeclared classes=[A]\n  local x @2:2-3 "
     "undeclared classes=[A, B]\nproType a classes=[A]\nproType x classes=[A, B]\ncall A(_)\ncall "
     "B(_)\n"},
    {"compound assignment records nothing more", "function f() {\n  x += y;\n  x -= g();\n}",
     "func f lines=0-3 @0:9-10 parms=[]\n  local x @1:2-3 undeclared\ncall g(_)\n"},
    {"dotted path looks the middle up in scope", "function f() {\n  b = new B();\n  x = a.b.c;\n}",
     "func f lines=0-3 @0:9-10 parms=[]\n  local b @1:2-3 undeclared classes=[B]\n  local x @2:2-3 "
     "undeclared\nproType b classes=[B]\nassignInfo x <- c\ncall B(_)\n"},
    {"arguments of member calls",
     "function f() {\n  a = new A();\n  a = new B();\n  g(a.b(), a.get());\n}",
     "func f lines=0-4 @0:9-10 parms=[]\n  local a @1:2-3 undeclared classes=[A, B]\nproType a "
     "classes=[A, B]\ncall A(_)\ncall B(_)\ncall b(_)\ncall g(b classes=[\"\", R] | get "
     "classes=[\"\", \"\"])\ncall get(_)\n"},
    {"argument kinds",
     "function f(p) {\n  s = \"x\";\n  q = new Q();\n  g(h(), M::h(), true, 1.5, null, 4294967296, "
     "q, p, M::v, u);\n}",
     "func f lines=0-4 @0:9-10 parms=[p]\n  local p @0:11-12\n  local q @2:2-3 undeclared "
     "classes=[Q]\n  local s @1:2-3 undeclared\nproType q classes=[Q]\ncall M::h(_)\ncall "
     "Q(_)\ncall g(h() classes=[h] | M::h() classes=[M::h] | _ base=[bool] | _ base=[float] | _ "
     "base=[null] | _ base=[int] | q classes=[Q] | p parm=f#0 | v | u)\ncall h(_)\n"},
    {"returned literals",
     "function f() { return 4294967296; }\nfunction g() { return 'c'; }\nfunction h() { return "
     "\"s\" + x; }\nfunction i() { return 1.5; }\nfunction j() { return null; }",
     "func f lines=0-0 @0:9-10 parms=[] returnBase=[long]\nfunc g lines=1-1 @1:9-10 parms=[] "
     "returnBase=[int]\nfunc h lines=2-2 @2:9-10 parms=[] returnBase=[string]\nfunc i lines=3-3 "
     "@3:9-10 parms=[] returnBase=[float]\nfunc j lines=4-4 @4:9-10 parms=[] "
     "returnBase=[null]\nreturnType f base=[long]\nreturnType g base=[int]\nreturnType h "
     "base=[string]\nreturnType i base=[float]\nreturnType j base=[null]\n"},
    {"returned literals of collections",
     "function f() { return [1, 2]; }\nfunction g() { return {\"a\": 1}; }\nfunction h() { return "
     "new Foo(1) }\nfunction k() { return; }",
     "func f lines=0-0 @0:9-10 parms=[] returns=[Array]\nfunc g lines=1-1 @1:9-10 parms=[] "
     "returns=[Map]\nfunc h lines=2-2 @2:9-10 parms=[] returns=[Foo]\nfunc k lines=3-3 @3:9-10 "
     "parms=[]\nerror 2:33-34 \"missing ';'\"\nreturnType f classes=[Array]\nreturnType g "
     "classes=[Map]\nreturnType h classes=[Foo]\ncall Foo(_ base=[int])\n"},
    {"returned names",
     "function f(a) { return a; }\nfunction g() { return a.b().c; }\nfunction h() { return M::x; "
     "}\nfunction i() { return make(); }\nfunction j() { o = new O(); return o; }",
     "func f lines=0-0 @0:9-10 parms=[a]\n  local a @0:11-12\nfunc g lines=1-1 @1:9-10 "
     "parms=[]\nfunc h lines=2-2 @2:9-10 parms=[]\nfunc i lines=3-3 @3:9-10 parms=[] "
     "returns=[Made]\nfunc j lines=4-4 @4:9-10 parms=[] returns=[O]\n  local o @4:15-16 undeclared "
     "classes=[O]\nreturnType i classes=[Made]\nreturnType j classes=[O]\nproType o "
     "classes=[O]\nreturnInfo f <- a parm=f#0\nreturnInfo g <- c\nreturnInfo h <- x\nreturnInfo h "
     "<- M::x\ncall O(_)\ncall b(_)\ncall make(_)\n"},
    {"returned member of known classes",
     "class Node {\n  var child = new Node();\n}\nfunction f() {\n  n = new Node();\n  return "
     "n.child;\n}\nfunction g() {\n  list = [];\n  return list.first();\n}",
     "func f lines=3-6 @3:9-10 parms=[] returns=[Node]\n  local n @4:2-3 undeclared "
     "classes=[Node]\nfunc g lines=7-10 @7:9-10 parms=[] returns=[Node]\n  local list @8:2-6 "
     "undeclared classes=[Array]\nclass Node lines=0-2 @0:6-10 ctorDocs=[\"\"] "
     "ctorExamples=[\"\"]\n  property child @1:6-11 classes=[Node]\nreturnType f "
     "classes=[Node]\nreturnType g classes=[Node]\nproType child inClass classes=[Node]\nproType "
     "list classes=[Array]\nproType n classes=[Node]\ncall Node(_)\ncall Node(_)\ncall first(_)\n"},
    {"var initialisers", "function f() {\n  var a = new A(), b = [1], c = count([1]), d = e;\n}",
     "func f lines=0-2 @0:9-10 parms=[]\n  local a @1:6-7 classes=[A]\n  local b @1:19-20 "
     "classes=[Array]\n  local c @1:28-29\n  local d @1:44-45\nproType a classes=[A]\nproType b "
     "classes=[Array]\nassignInfo c <- count()\nassignInfo d <- e\ncall A(_)\ncall count(_ "
     "classes=[Array])\n"},
    {"method in a module class",
     "module M {\n  class C extends Base {\n    function C(p) {\n      super(p);\n      x = new "
     "X();\n      g(x);\n    }\n  }\n}",
     "class M::C name=C lines=1-7 @1:8-9 module=M extends=Base ctorDocs=[\"\"] "
     "ctorExamples=[\"\"]\n  method C lines=2-6 @2:13-14 parms=[p] module=M class=C\n    local p "
     "@2:15-16\n    local x @4:6-7 undeclared classes=[X]\nmodule M#0 lines=0-8 @0:7-8\n  class C "
     "lines=1-7 @1:8-9 module=M extends=Base ctorDocs=[\"\"] ctorExamples=[\"\"]\n    method C "
     "lines=2-6 @2:13-14 parms=[p] module=M class=C\n      local p @2:15-16\n      local x @4:6-7 "
     "undeclared classes=[X]\nproType x inClass module=M classes=[X]\ncall Base(p parm=C#0)\ncall "
     "X(_)\ncall g(x classes=[X])\n"},
    {"the results of a module's functions and methods name its classes by the module",
     "module bank {\n  function open() {\n    return new Account();\n  }\n  class Account {\n  "
     "  function copy() {\n      return new Account();\n    }\n  }\n}\nfunction g() {\n  return "
     "new Account();\n}",
     "func bank::open name=open lines=1-3 @1:11-15 parms=[] module=bank "
     "returns=[bank::Account]\nfunc g lines=10-12 @10:9-10 parms=[] returns=[Account]\nclass "
     "bank::Account name=Account lines=4-8 @4:8-15 module=bank ctorDocs=[\"\"] "
     "ctorExamples=[\"\"]\n  method copy lines=5-7 @5:13-17 parms=[] module=bank class=Account "
     "returns=[bank::Account]\nmodule bank#0 lines=0-9 @0:7-11\n  func open lines=1-3 @1:11-15 "
     "parms=[] module=bank returns=[bank::Account]\n  class Account lines=4-8 @4:8-15 module=bank "
     "ctorDocs=[\"\"] ctorExamples=[\"\"]\n    method copy lines=5-7 @5:13-17 parms=[] module=bank "
     "class=Account returns=[bank::Account]\nreturnType copy inClass module=bank "
     "classes=[bank::Account]\nreturnType g classes=[Account]\nreturnType open module=bank "
     "classes=[bank::Account]\ncall Account(_)\ncall Account(_)\ncall Account(_)\n"},
    {"a method that returns its own object returns its class",
     "class Item {\n  function restock(n) {\n    return this;\n  }\n}\nmodule depot {\n  class "
     "Crate {\n    function open() {\n      return this;\n    }\n  }\n}\nfunction f() {\n  "
     "return this;\n}",
     "func f lines=12-14 @12:9-10 parms=[]\nclass Item lines=0-4 @0:6-10 ctorDocs=[\"\"] "
     "ctorExamples=[\"\"]\n  method restock lines=1-3 @1:11-18 parms=[n] class=Item "
     "returns=[Item]\n    local n @1:19-20\nclass depot::Crate name=Crate lines=6-10 @6:8-13 "
     "module=depot ctorDocs=[\"\"] ctorExamples=[\"\"]\n  method open lines=7-9 @7:13-17 parms=[] "
     "module=depot class=Crate returns=[depot::Crate]\nmodule depot#0 lines=5-11 @5:7-12\n  class "
     "Crate lines=6-10 @6:8-13 module=depot ctorDocs=[\"\"] ctorExamples=[\"\"]\n    method open "
     "lines=7-9 @7:13-17 parms=[] module=depot class=Crate returns=[depot::Crate]\nreturnType open "
     "inClass module=depot classes=[depot::Crate]\nreturnType restock inClass "
     "classes=[Item]\nreturnInfo f <- this\n"},
};

const ProgramCase kProgramCases[] = {
    {"break in an unbraced if before the closing brace",
     "function f() { if (a) break }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc g lines=1-1 @1:9-10 parms=[]\nerror 0:29-30 "
     "\"missing ';'\"\ncall h(_)\n"},
    {"increment in an unbraced loop before the closing brace",
     "function f() { while (a) ++i }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc g lines=1-1 @1:9-10 parms=[]\ncall h(_)\n"},
    {"function without body then a function",
     "function f();\nfunction g() { h(); }\nfunction k() {}",
     "func f lines=0-1 @0:9-10 parms=[]\nfunc k lines=2-2 @2:9-10 parms=[]\nerror 0:12-13 "
     "\"missing '{'\"\nerror 1:0-8 \"err command!\"\n"},
    {"function without brace", "function f() return 1; }\nfunction g() {}",
     "func f lines=0-0 @0:9-10 parms=[] returnBase=[int]\nfunc g lines=1-1 @1:9-10 parms=[]\nerror "
     "0:13-19 \"missing '{'\"\nreturnType f base=[int]\n"},
    {"return before the closing brace keeps the next function",
     "function f() { return 1 }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[] returnBase=[int]\nfunc g lines=1-1 @1:9-10 "
     "parms=[]\nreturnType f base=[int]\ncall h(_)\n"},
    {"return of an object before the closing brace",
     "function f() { return new A() }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[] returns=[A]\nfunc g lines=1-1 @1:9-10 parms=[]\nerror "
     "0:30-31 \"missing ';'\"\nreturnType f classes=[A]\ncall A(_)\ncall h(_)\n"},
    {"switch with unbraced bodies",
     "function f(x) {\n  switch (x) {\n    case 1: a(); case 2: b(); break;\n    default: c();\n  "
     "}\n}\nfunction g() { h(); }",
     "func f lines=0-5 @0:9-10 parms=[x]\n  local x @0:11-12\nfunc g lines=6-6 @6:9-10 "
     "parms=[]\ncall a(_)\ncall b(_)\ncall c(_)\ncall h(_)\n"},
    {"map of one name consumes its brace",
     "function f() {\n  x = {a};\n  var m = {b};\n}\nfunction g() { h(); }",
     "func f lines=0-3 @0:9-10 parms=[]\n  local m @2:6-7 classes=[Map]\n  local x @1:2-3 "
     "undeclared classes=[Map]\nfunc g lines=4-4 @4:9-10 parms=[]\nproType m "
     "classes=[Map]\nproType x classes=[Map]\ncall h(_)\n"},
    {"increment then brace keeps the next function",
     "function f() { i++ j }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc g lines=1-1 @1:9-10 parms=[]\nerror 0:16-17 "
     "\"missing ';'\"\ncall h(_)\n"},
    {"member access before the closing brace keeps the next function",
     "function f() { x = a. }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\n  local x @0:15-16 undeclared\nfunc g lines=1-1 @1:9-10 "
     "parms=[]\nerror 0:22-23 \"missing expression\"\ncall h(_)\n"},
    {"operator before the closing brace keeps the next function",
     "function f() { return a + }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc g lines=1-1 @1:9-10 parms=[]\nerror 0:26-27 "
     "\"missing expression\"\ncall h(_)\n"},
    {"missing value before the closing brace keeps the next function",
     "function f() { x = }\nfunction g() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\n  local x @0:15-16 undeclared\nfunc g lines=1-1 @1:9-10 "
     "parms=[]\nerror 0:15-16 \"missing ';'\"\ncall h(_)\n"},
    {"unfinished condition, argument or creation before the closing brace",
     "function f() { if (a. }\nfunction g() { k(a. }\nfunction i() { x = new }\nfunction j() { x = "
     "\"s\" + }\nfunction l() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc g lines=1-1 @1:9-10 parms=[]\nfunc i lines=2-2 "
     "@2:9-10 parms=[]\n  local x @2:15-16 undeclared\nfunc j lines=3-3 @3:9-10 parms=[]\n  local "
     "x @3:15-16 undeclared\nfunc l lines=4-4 @4:9-10 parms=[]\nerror 0:22-23 \"missing "
     "expression\"\nerror 1:20-21 \"missing expression\"\nerror 2:23-24 \"missing class "
     "name\"\nerror 3:25-26 \"missing expression\"\ncall h(_)\n"},
    {"statements broken before the closing brace keep the next function",
     "function f() { if (a }\nfunction g() { print x }\nfunction i() { do k(); while (a) "
     "}\nfunction j() { for (;; }\nfunction l() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc g lines=1-1 @1:9-10 parms=[]\nfunc i lines=2-2 "
     "@2:9-10 parms=[]\nfunc j lines=3-3 @3:9-10 parms=[]\nfunc l lines=4-4 @4:9-10 "
     "parms=[]\nerror 0:21-22 \"missing ')'\"\nerror 1:23-24 \"missing ';'\"\nerror 2:33-34 "
     "\"missing ';'\"\nerror 3:23-24 \"missing ')'\"\ncall h(_)\ncall k(_)\n"},
    {"increment or argument list cut off by the closing brace keeps the next function",
     "function f() { g(); i++ }\nfunction j() { g(a }\nfunction k() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc j lines=1-1 @1:9-10 parms=[]\nfunc k lines=2-2 "
     "@2:9-10 parms=[]\nerror 0:21-22 \"missing ';'\"\nerror 1:19-20 \"missing ')'\"\ncall "
     "g(_)\ncall h(_)\n"},
    {"string value or var initialiser cut off by the closing brace keeps the next function",
     "function f() { x = \"s\" }\nfunction i() { var y = \"s\" }\nfunction j() { var z = "
     "}\nfunction k() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\n  local x @0:15-16 undeclared\nfunc i lines=1-1 @1:9-10 "
     "parms=[]\n  local y @1:19-20\nfunc j lines=2-2 @2:9-10 parms=[]\n  local z @2:19-20\nfunc k "
     "lines=3-3 @3:9-10 parms=[]\nerror 0:15-16 \"missing ';'\"\nerror 1:27-28 \"missing "
     "';'\"\nerror 2:23-24 \"missing ';'\"\ncall h(_)\n"},
    {"a body of one statement that meets the closing brace keeps the next function",
     "function f() { g(); if (a) }\nfunction i() { g(); if (a) g(); else }\nfunction k() { h(); }",
     "func f lines=0-0 @0:9-10 parms=[]\nfunc i lines=1-1 @1:9-10 parms=[]\nfunc k lines=2-2 "
     "@2:9-10 parms=[]\nerror 0:27-28 \"err command!\"\nerror 1:37-38 \"err command!\"\ncall "
     "g(_)\ncall g(_)\ncall g(_)\ncall h(_)\n"},
    {"super in a method", "class K extends Base {\n  function K(a) { super(a); super.run(); }\n}",
     "class K lines=0-2 @0:6-7 extends=Base ctorDocs=[\"\"] ctorExamples=[\"\"]\n  method K "
     "lines=1-1 @1:11-12 parms=[a] class=K\n    local a @1:13-14\ncall Base(a parm=K#0)\ncall "
     "run(_)\n"},
    {"statement at the end of the text", "function f() {\n  while (a) { g();",
     "func f lines=0-1 @0:9-10 parms=[]\nerror 1:17-18 \"err command!\"\nerror 1:19-19 \"missing "
     "'}'\"\nerror 1:19-19 \"missing '}'\"\ncall g(_)\n"},
};

// A suite of its own for each table: an instantiation runs every TEST_P of its suite, so with one
// shared class both tables would go through both tests.
class TypeFacts : public WithCatalog {};
// Needs the same catalog fixture so that these documents are parsed under the same conditions,
// although none of the rows uses one of the four entries.
class Programs : public WithCatalog {};

// Because the whole dump is compared, a row also proves the absence of errors; only "returned
// literals of collections" expects one, for the ";" missing after "new Foo(1)". The module rows
// check how classes are named: "return new Account()" gives bank::Account inside module bank and
// plain Account outside it. "return this" gives the method's own class, but in a free function it
// stays a deferred "returnInfo f <- this".
TEST_P(TypeFacts, Dump) {
  // Refers to the row held by gtest, which outlives the test body, so the texts can be used in the
  // message without a copy.
  const ProgramCase& tc = GetParam();
  // tc.dump is a plain char pointer, so the texts are compared only as long as ParseAndDump
  // returns a string object; with two char pointers EXPECT_EQ would compare addresses.
  EXPECT_EQ(ParseAndDump(tc.text), tc.dump) << tc.name << "\n" << tc.text;
}

// Some rows chain several broken functions in one document, such as f, g, i and j followed by an
// intact l. Each of them has to give up exactly its own brace, as a single wrong step would shift
// or drop the functions after it. The last row ends inside a loop and expects "missing '}'" twice,
// once for the loop's block and once for the function.
TEST_P(Programs, Dump) {
  // No marker is cut off here as in the statement table: a class or module is written out in the
  // document, so the row can be used as it stands.
  const ProgramCase& tc = GetParam();
  // The document is printed with its real line breaks, so the line numbers in the two dumps can be
  // counted off in the message, starting from zero.
  EXPECT_EQ(ParseAndDump(tc.text), tc.dump) << tc.name << "\n" << tc.text;
}

// CaseNames needs no count here, because the table is defined above in this file and its length is
// part of its type. Cases run as Assignments/TypeFacts.Dump/ followed by the converted name.
INSTANTIATE_TEST_SUITE_P(Assignments, TypeFacts, ::testing::ValuesIn(kFactCases),
                         CaseNames(kFactCases, &ProgramCase::name));
// The prefix Statements also appears with StatementTable, but the full names differ by suite, so a
// filter on Statements/Programs.* picks just these rows.
INSTANTIATE_TEST_SUITE_P(Statements, Programs, ::testing::ValuesIn(kProgramCases),
                         CaseNames(kProgramCases, &ProgramCase::name));

}  // namespace
