// The order in which each lookup asks the places of a line's scope that can
// hold one name: a row for every pair of places of each lookup, in a
// document where both hold «x», each with a class of its own («TL» for the
// method's local, «TP» for the class's property, ...), so that the answer
// names the place asked first and a change of the order fails its row.
// Every record of a row stands on the line of the cursor: a line's scope
// holds each record whose lines hold it, so the two places are asked
// together as they are in a script where one encloses the other.  The
// class «A» with its method and the function «a» are always there, so that
// neither the class nor the function of the line is a module's copy.
// Then the class a chain's name means inside a module: its own first, for a
// name written in the module.
#include "Annotated.h"
#include "LocationText.h"
#include "WorkSpaceFixture.h"

namespace {

// The value of a row's lookup decides which request Ask sends and how Expected finds the answer.
// It is also the index into kLookupNames, so a new value needs a name at the same position there
// and, unless it is a definition, a case of its own in Ask.
enum Lookup {
  // The rows expect this order: the method's local, the class's property, the module's variable,
  // the function's local, the document's global. The function's local comes late even though the
  // cursor stands in that function.
  kHoverWord,         // hover on a plain name
  // The rows expect the places inside the module first: its class's local, its class's property,
  // its own variable; then the method's local, the class's property, the function's local and the
  // document's global. The answer may therefore be another declaration than the one under the
  // cursor: with the cursor on a property given TC and a local given TN in the same class, the
  // card shows TN.
  kHoverDeclaration,  // hover on the name of a variable's declaration
  // The rows expect the method's local, the class's property, the module class's local, its
  // property, the module's variable and the function's local, with the document's global and an
  // imported one after all of these. Unlike a hover on a declaration, the class outside the module
  // comes before the one inside it.
  kHoverChain,        // hover on a member, through the first variable's class
  // The one plain-name lookup here that asks the function's local first; then come the method's
  // local, the class's property, the module's variable, an imported global and another document's
  // global. A local the method only assigns, without «var», ranks lower than a declared one: after
  // the class's property and even its base's, but before the module's variable.
  kDefinitionWord,    // go to definition on a plain name
  // The first name is looked for as in a definition of a plain name: the function's local, the
  // method's local, the class's property, the module's variable, then the document's global. A
  // hover on the same chain would take the method's local before the function's, so the two orders
  // cannot be merged without failing rows.
  kDefinitionChain,   // go to definition on a member
  // The rows expect the method's local, the class's property, the module class's local, its
  // property, the module function's local, the module's variable, the function's local, an
  // imported global and another document's global. The places shared with a hover on a member come
  // in the same order there.
  kCompletion,        // the members listed after «x.»
};

// The document a.ov with its cursor; lib.ov, which it imports; 0.ov, opened
// before it and first of the documents in path order.  A hover's answer is
// the card's scope and declaration, a completion's the first label; a
// definition's is the place marked "[[...]]" in one of the documents.
struct Row {
  // Chooses the request and also which of the fields below count: «answer» is read for hovers and
  // completion, the marks in the texts for definitions.
  Lookup lookup;
  // Used only in the message of a failing row, after the name of the lookup, so it should say
  // which place is expected to win over which.
  const char* what;
  // The text of a.ov with "^" where the cursor stands and, in a definition's row, "[[...]]" around
  // the place to be found. Ask hands the workspace the text Annotated gives back, not this one.
  // The pointer owns nothing, so a text built at run time must be kept in a string that outlives
  // the row.
  const char* text;
  // Compared as a whole with what Ask returns, so a hover's answer needs the scope, one space and
  // the full signature: "@local var x: TL". Definition rows leave it empty, since Expected builds
  // their answer from the marks.
  const char* answer;
  // The text of lib.ov, or "" for a row without that file. It must not be null, because Ask looks
  // at its first character. Writing the file is not enough to bring its names in: the row's text
  // also says «import lib;».
  const char* lib;
  // The text of 0.ov, or "" for none, and like «lib» never null. No row's text imports it, so a
  // global found there was reached without an import.
  const char* other;
};

// In each row the two declarations of «x» differ in their class, and the answer tells which one
// was taken. With a property given TP and a local given TL, a plain hover must say "@local var x:
// TL"; a chain goes one step further and must reach the «y» of TL, and a completion must list its
// «tl». In the chain and completion rows the classes stand on a line above, so their own members
// are not in the scope of the cursor's line. A new row has to keep its records on the cursor's
// line, or the two places are not asked together.
const Row kRows[] = {
    {kHoverWord, "method's local before class's property",
     "class A { var x = new TP(); function m() { var x = new TL(); } } "
     "function a() { return x^; }\n",
     "@local var x: TL", "", ""},
    {kHoverWord, "method's local before module's variable",
     "class A { function m() { var x = new TL(); } } "
     "module m { var x = new TV(); } "
     "function a() { return x^; }\n",
     "@local var x: TL", "", ""},
    {kHoverWord, "method's local before function's local",
     "class A { function m() { var x = new TL(); } } "
     "function a() { var x = new TF(); return x^; }\n",
     "@local var x: TL", "", ""},
    {kHoverWord, "method's local before document's global",
     "var x = new TG(); "
     "class A { function m() { var x = new TL(); } } "
     "function a() { return x^; }\n",
     "@local var x: TL", "", ""},
    {kHoverWord, "class's property before module's variable",
     "class A { var x = new TP(); function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x^; }\n",
     "@member var A.x: TP", "", ""},
    {kHoverWord, "class's property before function's local",
     "class A { var x = new TP(); function m() {} } "
     "function a() { var x = new TF(); return x^; }\n",
     "@member var A.x: TP", "", ""},
    {kHoverWord, "class's property before document's global",
     "var x = new TG(); "
     "class A { var x = new TP(); function m() {} } "
     "function a() { return x^; }\n",
     "@member var A.x: TP", "", ""},
    {kHoverWord, "module's variable before function's local",
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { var x = new TF(); return x^; }\n",
     "@member var m::x: TV", "", ""},
    {kHoverWord, "module's variable before document's global",
     "var x = new TG(); "
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x^; }\n",
     "@member var m::x: TV", "", ""},
    {kHoverWord, "function's local before document's global",
     "var x = new TG(); "
     "class A { function m() {} } "
     "function a() { var x = new TF(); return x^; }\n",
     "@local var x: TF", "", ""},
    {kHoverDeclaration, "module class's local before module class's property",
     "class A { function m() {} } "
     "module m { "
     "class C {\n"
     "var x^ = new TC(); function n() { var x = new TN(); } } "
     "} "
     "function a() {}\n",
     "@local var x: TN", "", ""},
    {kHoverDeclaration, "module class's local before module's variable",
     "class A { function m() {} } "
     "module m {\n"
     "var x^ = new TV(); "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() {}\n",
     "@local var x: TN", "", ""},
    {kHoverDeclaration, "module class's local before method's local",
     "class A { function m() {\n"
     "var x^ = new TL(); } } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() {}\n",
     "@local var x: TN", "", ""},
    {kHoverDeclaration, "module class's local before class's property",
     "class A {\n"
     "var x^ = new TP(); function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() {}\n",
     "@local var x: TN", "", ""},
    {kHoverDeclaration, "module class's local before function's local",
     "class A { function m() {} } "
     "module m { "
     "class C { function n() {\n"
     "var x^ = new TN(); } } "
     "} "
     "function a() { var x = new TF(); }\n",
     "@local var x: TN", "", ""},
    {kHoverDeclaration, "module class's local before document's global",
     "\n"
     "var x^ = new TG(); "
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() {}\n",
     "@local var x: TN", "", ""},
    {kHoverDeclaration, "module class's property before module's variable",
     "class A { function m() {} } "
     "module m {\n"
     "var x^ = new TV(); "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() {}\n",
     "@member var m::C.x: TC", "", ""},
    {kHoverDeclaration, "module class's property before method's local",
     "class A { function m() {\n"
     "var x^ = new TL(); } } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() {}\n",
     "@member var m::C.x: TC", "", ""},
    {kHoverDeclaration, "module class's property before class's property",
     "class A {\n"
     "var x^ = new TP(); function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() {}\n",
     "@member var m::C.x: TC", "", ""},
    {kHoverDeclaration, "module class's property before function's local",
     "class A { function m() {} } "
     "module m { "
     "class C {\n"
     "var x^ = new TC(); function n() {} } "
     "} "
     "function a() { var x = new TF(); }\n",
     "@member var m::C.x: TC", "", ""},
    {kHoverDeclaration, "module class's property before document's global",
     "\n"
     "var x^ = new TG(); "
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() {}\n",
     "@member var m::C.x: TC", "", ""},
    {kHoverDeclaration, "module's variable before method's local",
     "class A { function m() {\n"
     "var x^ = new TL(); } } "
     "module m { var x = new TV(); } "
     "function a() {}\n",
     "@member var m::x: TV", "", ""},
    {kHoverDeclaration, "module's variable before class's property",
     "class A {\n"
     "var x^ = new TP(); function m() {} } "
     "module m { var x = new TV(); } "
     "function a() {}\n",
     "@member var m::x: TV", "", ""},
    {kHoverDeclaration, "module's variable before function's local",
     "class A { function m() {} } "
     "module m {\n"
     "var x^ = new TV(); } "
     "function a() { var x = new TF(); }\n",
     "@member var m::x: TV", "", ""},
    {kHoverDeclaration, "module's variable before document's global",
     "\n"
     "var x^ = new TG(); "
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() {}\n",
     "@member var m::x: TV", "", ""},
    {kHoverDeclaration, "method's local before class's property",
     "class A {\n"
     "var x^ = new TP(); function m() { var x = new TL(); } } "
     "function a() {}\n",
     "@local var x: TL", "", ""},
    {kHoverDeclaration, "method's local before function's local",
     "class A { function m() {\n"
     "var x^ = new TL(); } } "
     "function a() { var x = new TF(); }\n",
     "@local var x: TL", "", ""},
    {kHoverDeclaration, "method's local before document's global",
     "\n"
     "var x^ = new TG(); "
     "class A { function m() { var x = new TL(); } } "
     "function a() {}\n",
     "@local var x: TL", "", ""},
    {kHoverDeclaration, "class's property before function's local",
     "class A {\n"
     "var x^ = new TP(); function m() {} } "
     "function a() { var x = new TF(); }\n",
     "@member var A.x: TP", "", ""},
    {kHoverDeclaration, "class's property before document's global",
     "\n"
     "var x^ = new TG(); "
     "class A { var x = new TP(); function m() {} } "
     "function a() {}\n",
     "@member var A.x: TP", "", ""},
    {kHoverDeclaration, "function's local before document's global",
     "\n"
     "var x^ = new TG(); "
     "class A { function m() {} } "
     "function a() { var x = new TF(); }\n",
     "@local var x: TF", "", ""},
    {kHoverChain, "method's local before class's property",
     "class TL { var y = new YL(); } class TP { var y = new YP(); }\n"
     "class A { var x = new TP(); function m() { var x = new TL(); } } "
     "function a() { return x.y^; }\n",
     "@member var TL.y: YL", "", ""},
    {kHoverChain, "method's local before module class's local",
     "class TL { var y = new YL(); } class TN { var y = new YN(); }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TL.y: YL", "", ""},
    {kHoverChain, "method's local before module class's property",
     "class TL { var y = new YL(); } class TC { var y = new YC(); }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TL.y: YL", "", ""},
    {kHoverChain, "method's local before module's variable",
     "class TL { var y = new YL(); } class TV { var y = new YV(); }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { var x = new TV(); } "
     "function a() { return x.y^; }\n",
     "@member var TL.y: YL", "", ""},
    {kHoverChain, "method's local before function's local",
     "class TL { var y = new YL(); } class TF { var y = new YF(); }\n"
     "class A { function m() { var x = new TL(); } } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "@member var TL.y: YL", "", ""},
    {kHoverChain, "method's local before document's global",
     "class TL { var y = new YL(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() { var x = new TL(); } } "
     "function a() { return x.y^; }\n",
     "@member var TL.y: YL", "", ""},
    {kHoverChain, "method's local before imported global",
     "import lib; class TL { var y = new YL(); } class TI { var y = new YI(); }\n"
     "class A { function m() { var x = new TL(); } } "
     "function a() { return x.y^; }\n",
     "@member var TL.y: YL", "var x = new TI();\n", ""},
    {kHoverChain, "class's property before module class's local",
     "class TP { var y = new YP(); } class TN { var y = new YN(); }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TP.y: YP", "", ""},
    {kHoverChain, "class's property before module class's property",
     "class TP { var y = new YP(); } class TC { var y = new YC(); }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TP.y: YP", "", ""},
    {kHoverChain, "class's property before module's variable",
     "class TP { var y = new YP(); } class TV { var y = new YV(); }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x.y^; }\n",
     "@member var TP.y: YP", "", ""},
    {kHoverChain, "class's property before function's local",
     "class TP { var y = new YP(); } class TF { var y = new YF(); }\n"
     "class A { var x = new TP(); function m() {} } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "@member var TP.y: YP", "", ""},
    {kHoverChain, "class's property before document's global",
     "class TP { var y = new YP(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { var x = new TP(); function m() {} } "
     "function a() { return x.y^; }\n",
     "@member var TP.y: YP", "", ""},
    {kHoverChain, "class's property before imported global",
     "import lib; class TP { var y = new YP(); } class TI { var y = new YI(); }\n"
     "class A { var x = new TP(); function m() {} } "
     "function a() { return x.y^; }\n",
     "@member var TP.y: YP", "var x = new TI();\n", ""},
    {kHoverChain, "module class's local before module class's property",
     "class TN { var y = new YN(); } class TC { var y = new YC(); }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() { var x = new TN(); } } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TN.y: YN", "", ""},
    {kHoverChain, "module class's local before module's variable",
     "class TN { var y = new YN(); } class TV { var y = new YV(); }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TN.y: YN", "", ""},
    {kHoverChain, "module class's local before function's local",
     "class TN { var y = new YN(); } class TF { var y = new YF(); }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { var x = new TF(); return x.y^; }\n",
     "@member var TN.y: YN", "", ""},
    {kHoverChain, "module class's local before document's global",
     "class TN { var y = new YN(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TN.y: YN", "", ""},
    {kHoverChain, "module class's local before imported global",
     "import lib; class TN { var y = new YN(); } class TI { var y = new YI(); }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TN.y: YN", "var x = new TI();\n", ""},
    {kHoverChain, "module class's property before module's variable",
     "class TC { var y = new YC(); } class TV { var y = new YV(); }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TC.y: YC", "", ""},
    {kHoverChain, "module class's property before function's local",
     "class TC { var y = new YC(); } class TF { var y = new YF(); }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { var x = new TF(); return x.y^; }\n",
     "@member var TC.y: YC", "", ""},
    {kHoverChain, "module class's property before document's global",
     "class TC { var y = new YC(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TC.y: YC", "", ""},
    {kHoverChain, "module class's property before imported global",
     "import lib; class TC { var y = new YC(); } class TI { var y = new YI(); }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { return x.y^; }\n",
     "@member var TC.y: YC", "var x = new TI();\n", ""},
    {kHoverChain, "module's variable before function's local",
     "class TV { var y = new YV(); } class TF { var y = new YF(); }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "@member var TV.y: YV", "", ""},
    {kHoverChain, "module's variable before document's global",
     "class TV { var y = new YV(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x.y^; }\n",
     "@member var TV.y: YV", "", ""},
    {kHoverChain, "module's variable before imported global",
     "import lib; class TV { var y = new YV(); } class TI { var y = new YI(); }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x.y^; }\n",
     "@member var TV.y: YV", "var x = new TI();\n", ""},
    {kHoverChain, "function's local before document's global",
     "class TF { var y = new YF(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() {} } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "@member var TF.y: YF", "", ""},
    {kHoverChain, "function's local before imported global",
     "import lib; class TF { var y = new YF(); } class TI { var y = new YI(); }\n"
     "class A { function m() {} } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "@member var TF.y: YF", "var x = new TI();\n", ""},
    {kDefinitionWord, "function's local before method's local",
     "class A { function m() { var x = new TL(); } } "
     "function a() { var [[x]] = new TF(); return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "function's local before class's property",
     "class A { var x = new TP(); function m() {} } "
     "function a() { var [[x]] = new TF(); return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "function's local before module's variable",
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { var [[x]] = new TF(); return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "function's local before imported global",
     "import lib;\n"
     "class A { function m() {} } "
     "function a() { var [[x]] = new TF(); return x^; }\n",
     "", "var x = new TI();\n", ""},
    {kDefinitionWord, "function's local before other document's global",
     "class A { function m() {} } "
     "function a() { var [[x]] = new TF(); return x^; }\n",
     "", "", "var x = new TW();\n"},
    {kDefinitionWord, "method's local before class's property",
     "class A { var x = new TP(); function m() { var [[x]] = new TL(); } } "
     "function a() { return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "method's local before module's variable",
     "class A { function m() { var [[x]] = new TL(); } } "
     "module m { var x = new TV(); } "
     "function a() { return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "method's local before imported global",
     "import lib;\n"
     "class A { function m() { var [[x]] = new TL(); } } "
     "function a() { return x^; }\n",
     "", "var x = new TI();\n", ""},
    {kDefinitionWord, "method's local before other document's global",
     "class A { function m() { var [[x]] = new TL(); } } "
     "function a() { return x^; }\n",
     "", "", "var x = new TW();\n"},
    {kDefinitionWord, "class's property before module's variable",
     "class A { var [[x]] = new TP(); function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "class's property before imported global",
     "import lib;\n"
     "class A { var [[x]] = new TP(); function m() {} } "
     "function a() { return x^; }\n",
     "", "var x = new TI();\n", ""},
    {kDefinitionWord, "class's property before other document's global",
     "class A { var [[x]] = new TP(); function m() {} } "
     "function a() { return x^; }\n",
     "", "", "var x = new TW();\n"},
    {kDefinitionWord, "module's variable before imported global",
     "import lib;\n"
     "class A { function m() {} } "
     "module m { var [[x]] = new TV(); } "
     "function a() { return x^; }\n",
     "", "var x = new TI();\n", ""},
    {kDefinitionWord, "module's variable before other document's global",
     "class A { function m() {} } "
     "module m { var [[x]] = new TV(); } "
     "function a() { return x^; }\n",
     "", "", "var x = new TW();\n"},
    {kDefinitionWord, "imported global before other document's global",
     "import lib;\n"
     "class A { function m() {} } "
     "function a() { return x^; }\n",
     "", "var [[x]] = new TI();\n", "var x = new TW();\n"},
    {kDefinitionWord, "function's local before local the method only assigns",
     "class A { function m() { x = new TU(); } } "
     "function a() { var [[x]] = new TF(); return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "class's property before local the method only assigns",
     "class A { var [[x]] = new TP(); function m() { x = new TU(); } } "
     "function a() { return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "base's property before local the method only assigns",
     "class B { var [[x]] = new TB(); } "
     "class A extends B { function m() { x = new TU(); } } "
     "function a() { return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "local the method only assigns before module's variable",
     "class A { function m() { [[x]] = new TU(); } } "
     "module m { var x = new TV(); } "
     "function a() { return x^; }\n",
     "", "", ""},
    {kDefinitionWord, "local the method only assigns before imported global",
     "import lib;\n"
     "class A { function m() { [[x]] = new TU(); } } "
     "function a() { return x^; }\n",
     "", "var x = new TI();\n", ""},
    {kDefinitionWord, "local the method only assigns before other document's global",
     "class A { function m() { [[x]] = new TU(); } } "
     "function a() { return x^; }\n",
     "", "", "var x = new TW();\n"},
    {kDefinitionChain, "function's local before method's local",
     "class TF { var [[y]] = new YF(); } class TL { var y = new YL(); }\n"
     "class A { function m() { var x = new TL(); } } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "function's local before class's property",
     "class TF { var [[y]] = new YF(); } class TP { var y = new YP(); }\n"
     "class A { var x = new TP(); function m() {} } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "function's local before document's global",
     "class TF { var [[y]] = new YF(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() {} } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "method's local before class's property",
     "class TL { var [[y]] = new YL(); } class TP { var y = new YP(); }\n"
     "class A { var x = new TP(); function m() { var x = new TL(); } } "
     "function a() { return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "method's local before document's global",
     "class TL { var [[y]] = new YL(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() { var x = new TL(); } } "
     "function a() { return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "class's property before document's global",
     "class TP { var [[y]] = new YP(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { var x = new TP(); function m() {} } "
     "function a() { return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "function's local before module's variable",
     "class TF { var [[y]] = new YF(); } class TV { var y = new YV(); }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { var x = new TF(); return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "method's local before module's variable",
     "class TL { var [[y]] = new YL(); } class TV { var y = new YV(); }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { var x = new TV(); } "
     "function a() { return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "class's property before module's variable",
     "class TP { var [[y]] = new YP(); } class TV { var y = new YV(); }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x.y^; }\n",
     "", "", ""},
    {kDefinitionChain, "module's variable before document's global",
     "class TV { var [[y]] = new YV(); } class TG { var y = new YG(); }\n"
     "var x = new TG(); "
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { return x.y^; }\n",
     "", "", ""},
    {kCompletion, "method's local before class's property",
     "class TL { var tl; } class TP { var tp; }\n"
     "class A { var x = new TP(); function m() { var x = new TL(); } } "
     "function a() { x.^ }\n",
     "tl", "", ""},
    {kCompletion, "method's local before module class's local",
     "class TL { var tl; } class TN { var tn; }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { x.^ }\n",
     "tl", "", ""},
    {kCompletion, "method's local before module class's property",
     "class TL { var tl; } class TC { var tc; }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { x.^ }\n",
     "tl", "", ""},
    {kCompletion, "method's local before module function's local",
     "class TL { var tl; } class TH { var th; }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { function h() { var x = new TH(); } "
     "} "
     "function a() { x.^ }\n",
     "tl", "", ""},
    {kCompletion, "method's local before module's variable",
     "class TL { var tl; } class TV { var tv; }\n"
     "class A { function m() { var x = new TL(); } } "
     "module m { var x = new TV(); } "
     "function a() { x.^ }\n",
     "tl", "", ""},
    {kCompletion, "method's local before function's local",
     "class TL { var tl; } class TF { var tf; }\n"
     "class A { function m() { var x = new TL(); } } "
     "function a() { var x = new TF(); x.^ }\n",
     "tl", "", ""},
    {kCompletion, "method's local before imported global",
     "import lib; class TL { var tl; } class TI { var ti; }\n"
     "class A { function m() { var x = new TL(); } } "
     "function a() { x.^ }\n",
     "tl", "var x = new TI();\n", ""},
    {kCompletion, "method's local before other document's global",
     "class TL { var tl; } class TW { var tw; }\n"
     "class A { function m() { var x = new TL(); } } "
     "function a() { x.^ }\n",
     "tl", "", "var x = new TW();\n"},
    {kCompletion, "class's property before module class's local",
     "class TP { var tp; } class TN { var tn; }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { x.^ }\n",
     "tp", "", ""},
    {kCompletion, "class's property before module class's property",
     "class TP { var tp; } class TC { var tc; }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { x.^ }\n",
     "tp", "", ""},
    {kCompletion, "class's property before module function's local",
     "class TP { var tp; } class TH { var th; }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { function h() { var x = new TH(); } "
     "} "
     "function a() { x.^ }\n",
     "tp", "", ""},
    {kCompletion, "class's property before module's variable",
     "class TP { var tp; } class TV { var tv; }\n"
     "class A { var x = new TP(); function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { x.^ }\n",
     "tp", "", ""},
    {kCompletion, "class's property before function's local",
     "class TP { var tp; } class TF { var tf; }\n"
     "class A { var x = new TP(); function m() {} } "
     "function a() { var x = new TF(); x.^ }\n",
     "tp", "", ""},
    {kCompletion, "class's property before imported global",
     "import lib; class TP { var tp; } class TI { var ti; }\n"
     "class A { var x = new TP(); function m() {} } "
     "function a() { x.^ }\n",
     "tp", "var x = new TI();\n", ""},
    {kCompletion, "class's property before other document's global",
     "class TP { var tp; } class TW { var tw; }\n"
     "class A { var x = new TP(); function m() {} } "
     "function a() { x.^ }\n",
     "tp", "", "var x = new TW();\n"},
    {kCompletion, "module class's local before module class's property",
     "class TN { var tn; } class TC { var tc; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() { var x = new TN(); } } "
     "} "
     "function a() { x.^ }\n",
     "tn", "", ""},
    {kCompletion, "module class's local before module function's local",
     "class TN { var tn; } class TH { var th; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "function h() { var x = new TH(); } "
     "} "
     "function a() { x.^ }\n",
     "tn", "", ""},
    {kCompletion, "module class's local before module's variable",
     "class TN { var tn; } class TV { var tv; }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { x.^ }\n",
     "tn", "", ""},
    {kCompletion, "module class's local before function's local",
     "class TN { var tn; } class TF { var tf; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { var x = new TF(); x.^ }\n",
     "tn", "", ""},
    {kCompletion, "module class's local before imported global",
     "import lib; class TN { var tn; } class TI { var ti; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { x.^ }\n",
     "tn", "var x = new TI();\n", ""},
    {kCompletion, "module class's local before other document's global",
     "class TN { var tn; } class TW { var tw; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { function n() { var x = new TN(); } } "
     "} "
     "function a() { x.^ }\n",
     "tn", "", "var x = new TW();\n"},
    {kCompletion, "module class's property before module function's local",
     "class TC { var tc; } class TH { var th; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "function h() { var x = new TH(); } "
     "} "
     "function a() { x.^ }\n",
     "tc", "", ""},
    {kCompletion, "module class's property before module's variable",
     "class TC { var tc; } class TV { var tv; }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { x.^ }\n",
     "tc", "", ""},
    {kCompletion, "module class's property before function's local",
     "class TC { var tc; } class TF { var tf; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { var x = new TF(); x.^ }\n",
     "tc", "", ""},
    {kCompletion, "module class's property before imported global",
     "import lib; class TC { var tc; } class TI { var ti; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { x.^ }\n",
     "tc", "var x = new TI();\n", ""},
    {kCompletion, "module class's property before other document's global",
     "class TC { var tc; } class TW { var tw; }\n"
     "class A { function m() {} } "
     "module m { "
     "class C { var x = new TC(); function n() {} } "
     "} "
     "function a() { x.^ }\n",
     "tc", "", "var x = new TW();\n"},
    {kCompletion, "module function's local before module's variable",
     "class TH { var th; } class TV { var tv; }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); function h() { var x = new TH(); } "
     "} "
     "function a() { x.^ }\n",
     "th", "", ""},
    {kCompletion, "module function's local before function's local",
     "class TH { var th; } class TF { var tf; }\n"
     "class A { function m() {} } "
     "module m { function h() { var x = new TH(); } "
     "} "
     "function a() { var x = new TF(); x.^ }\n",
     "th", "", ""},
    {kCompletion, "module function's local before imported global",
     "import lib; class TH { var th; } class TI { var ti; }\n"
     "class A { function m() {} } "
     "module m { function h() { var x = new TH(); } "
     "} "
     "function a() { x.^ }\n",
     "th", "var x = new TI();\n", ""},
    {kCompletion, "module function's local before other document's global",
     "class TH { var th; } class TW { var tw; }\n"
     "class A { function m() {} } "
     "module m { function h() { var x = new TH(); } "
     "} "
     "function a() { x.^ }\n",
     "th", "", "var x = new TW();\n"},
    {kCompletion, "module's variable before function's local",
     "class TV { var tv; } class TF { var tf; }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { var x = new TF(); x.^ }\n",
     "tv", "", ""},
    {kCompletion, "module's variable before imported global",
     "import lib; class TV { var tv; } class TI { var ti; }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { x.^ }\n",
     "tv", "var x = new TI();\n", ""},
    {kCompletion, "module's variable before other document's global",
     "class TV { var tv; } class TW { var tw; }\n"
     "class A { function m() {} } "
     "module m { var x = new TV(); } "
     "function a() { x.^ }\n",
     "tv", "", "var x = new TW();\n"},
    {kCompletion, "function's local before imported global",
     "import lib; class TF { var tf; } class TI { var ti; }\n"
     "class A { function m() {} } "
     "function a() { var x = new TF(); x.^ }\n",
     "tf", "var x = new TI();\n", ""},
    {kCompletion, "function's local before other document's global",
     "class TF { var tf; } class TW { var tw; }\n"
     "class A { function m() {} } "
     "function a() { var x = new TF(); x.^ }\n",
     "tf", "", "var x = new TW();\n"},
    {kCompletion, "imported global before other document's global",
     "import lib; class TI { var ti; } class TW { var tw; }\n"
     "class A { function m() {} } "
     "function a() { x.^ }\n",
     "ti", "var x = new TI();\n", "var x = new TW();\n"},
};

// Inside module «pricing» a variable or property given «new Quote()» holds
// the module's own class «Quote», before the class «Quote» outside it: each
// chain feature reads the name as the module's code means it.  The class
// outside has a member «gross» first, so that completion's first label
// names the class listed.
const std::string kOutsideQuote = "class Quote { var gross; var net; }\n";
// Leaves the module open, so each text built on it must close it with a brace of its own. The mark
// is on the module's «net»: a definition that lands on the class outside gives another place and
// fails. Hover and completion rows can share the text, since Expected ignores the marks for them.
const std::string kOwnQuote = "module pricing {\n  class Quote { var [[net]] = 0; }\n";
// Stops inside an expression with two blocks open, the function and the module; a text goes on
// with the chain and then closes both. The strings here are built in the order they are defined
// in, so kOwnQuote has to stay above this one.
const std::string kInF = kOwnQuote + "  function f() { var stock = new Quote(); return ";
// The same start with the local one level deeper, in a method of a class of the module. Three
// blocks are left open, so a text that uses it ends with three closing braces: the method's, the
// class's and the module's.
const std::string kInMethod =
    kOwnQuote + "  class Desk {\n    function f() { var stock = new Quote(); return ";
// A chain of two steps, each through a class name written in the module: «stock» leads to Quote,
// whose «part» leads to Part. The texts built on it add a second Part outside, with «gross» first,
// so the last step is the one put to the test. Reading that name outside the module would list
// «gross» instead of «net» and miss the mark.
const std::string kThrough =
    "module pricing {\n  class Part { var [[net]] = 0; }\n"
    "  class Quote { var part = new Part(); }\n"
    "  function f() { var stock = new Quote(); return stock.part.";
// The rows below refer to these texts by index, so a new one belongs at the end, or the indexes
// must be changed with it. They are kept as strings because they are joined from parts while a Row
// holds bare pointers. The last two are counterchecks: one has no class Quote outside at all, and
// the other reads the name outside the module, where the class outside must win although the
// module has one of the same name.
const std::string kOwnClassRowTexts[] = {
    kInF + "stock.ne^t; }\n}\n" + kOutsideQuote,
    kInF + "stock.^ }\n}\n" + kOutsideQuote,
    kOwnQuote + "  var stock = new Quote();\n  function f() { return stock.ne^t; }\n}\n" +
        kOutsideQuote,
    kOwnQuote +
        "  class Desk {\n    var stock = new Quote();\n    function f() { return "
        "stock.ne^t; }\n  }\n}\n" +
        kOutsideQuote,
    kInMethod + "stock.^ }\n  }\n}\n" + kOutsideQuote,
    kThrough + "ne^t; }\n}\nclass Part { var gross; var net; }\n",
    kThrough + "^ }\n}\nclass Part { var gross; var net; }\n",
    kInF + "stock.^ }\n}\n",
    "module pricing {\n  class Quote { var net = 0; }\n}\n"
    "function g() { var stock = new Quote(); return stock.ne^t; }\n" +
        kOutsideQuote,
};
// Each c_str() points into the array above, which must therefore be defined first and stay
// unchanged as long as the rows are used. Where the chain ends in a whole member name, a hover and
// a definition can ask the same text, as both do with texts 0 and 5; completion needs a text of
// its own with the cursor right after the dot. In the answers the prefix «pricing::» is what tells
// the module's class from the one outside, since both have a member «net».
const Row kOwnClassRows[] = {
    {kHoverChain, "a module function's local", kOwnClassRowTexts[0].c_str(),
     "@member var pricing::Quote.net", "", ""},
    {kDefinitionChain, "a module function's local", kOwnClassRowTexts[0].c_str(), "", "", ""},
    {kCompletion, "a module function's local", kOwnClassRowTexts[1].c_str(), "net", "", ""},
    {kHoverChain, "the module's variable", kOwnClassRowTexts[2].c_str(),
     "@member var pricing::Quote.net", "", ""},
    {kDefinitionChain, "a property of the module's class", kOwnClassRowTexts[3].c_str(), "", "",
     ""},
    {kCompletion, "a local of a method of the module's class", kOwnClassRowTexts[4].c_str(), "net",
     "", ""},
    {kHoverChain, "a property of the module's class leading on", kOwnClassRowTexts[5].c_str(),
     "@member var pricing::Part.net", "", ""},
    {kDefinitionChain, "a property of the module's class leading on", kOwnClassRowTexts[5].c_str(),
     "", "", ""},
    {kCompletion, "a property of the module's class leading on", kOwnClassRowTexts[6].c_str(),
     "net", "", ""},
    {kCompletion, "no class of that name outside", kOwnClassRowTexts[7].c_str(), "net", "", ""},
    {kHoverChain, "outside the module, the class outside it", kOwnClassRowTexts[8].c_str(),
     "@member var Quote.net", "", ""},
};

// A class name is read in the module where it was written, whatever the
// module of the line that reads it: a global's and a global function's
// result outside «pricing», a property in its class's module, a base in
// the module of the class that extends it, a module variable in its module.
const std::string kWrittenOutside =
    "class Quote { var [[gross]] = 0; }  var g = new Quote();\n"
    "class House { var part = new Quote(); }  function mk() { return new Quote(); }\n"
    "module pricing { class Quote { var net = 0; }\n  function f() { ";
// Special has no members, so what follows the dot can only come from its base. The name Quote
// after «extends» is written inside the module and must mean the class there, with «net»; taken as
// the class outside it would give «gross». The function and the module are left open for the texts
// to close.
const std::string kSpecial =
    "class Quote { var gross = 0; }\n"
    "module pricing { class Quote { var [[net]] = 0; }  class Special extends Quote { }\n"
    "  function f() { var s = new Special(); print s.";
// The reverse situation: the chain is read outside the module while «new Bin()» is written inside
// it. Bin is not named where the chain stands, so the variable's class has to be looked up in
// «stock», the module that declares the variable. Only the function «go» is left open at the end.
const std::string kStock =
    "module stock { class Bin { var [[row]] = 0; } var central = new Bin(); }\n"
    "function go() { print stock::central.";
// The first three texts are the same script with the cursor moved from one chain to the next:
// through a global, through a property, through a function's result. The next three cut the script
// short after the dot for completion. Then come the base and the module's variable, each with a
// hover text and a completion text. The last adds a class Bin outside the module with a member
// «gross», so a lookup by the bare name from the reader's side would find the wrong class instead
// of none. The rows use the indexes, so the order matters.
const std::string kWrittenRowTexts[] = {
    kWrittenOutside +
        "print g.gro^ss; var h = new House(); print h.part.gross; print mk().gross; } }\n",
    kWrittenOutside +
        "print g.gross; var h = new House(); print h.part.gro^ss; print mk().gross; } }\n",
    kWrittenOutside +
        "print g.gross; var h = new House(); print h.part.gross; print mk().gro^ss; } }\n",
    kWrittenOutside + "print g.^ } }\n",
    kWrittenOutside + "var h = new House(); print h.part.^ } }\n",
    kWrittenOutside + "print mk().^ } }\n",
    kSpecial + "ne^t; } }\n",
    kSpecial + "^ } }\n",
    kStock + "ro^w; }\n",
    kStock + "^ }\n",
    kStock + "^ }\nclass Bin { var gross = 0; }\n",
};
// In the rows on Quote, two classes of that name have different members, so the answer shows where
// the name was read. For the global «g», written outside and read inside «pricing», the card must
// say "Quote.gross"; reading the name at the cursor would mean the module's Quote, which has only
// «net». The rows on a base go the other way and expect "pricing::Quote.net". Most cases are put
// to hover, definition and completion alike, since each has to arrive at the same class.
const Row kWrittenRows[] = {
    {kHoverChain, "a global's", kWrittenRowTexts[0].c_str(), "@member var Quote.gross", "", ""},
    {kDefinitionChain, "a global's", kWrittenRowTexts[0].c_str(), "", "", ""},
    {kCompletion, "a global's", kWrittenRowTexts[3].c_str(), "gross", "", ""},
    {kHoverChain, "a property of a class outside", kWrittenRowTexts[1].c_str(),
     "@member var Quote.gross", "", ""},
    {kDefinitionChain, "a property of a class outside", kWrittenRowTexts[1].c_str(), "", "", ""},
    {kCompletion, "a property of a class outside", kWrittenRowTexts[4].c_str(), "gross", "", ""},
    {kHoverChain, "a global function's result", kWrittenRowTexts[2].c_str(),
     "@member var Quote.gross", "", ""},
    {kDefinitionChain, "a global function's result", kWrittenRowTexts[2].c_str(), "", "", ""},
    {kCompletion, "a global function's result", kWrittenRowTexts[5].c_str(), "gross", "", ""},
    {kHoverChain, "a base named inside the module", kWrittenRowTexts[6].c_str(),
     "@member var pricing::Quote.net", "", ""},
    {kDefinitionChain, "a base named inside the module", kWrittenRowTexts[6].c_str(), "", "", ""},
    {kCompletion, "a base named inside the module", kWrittenRowTexts[7].c_str(), "net", "", ""},
    {kHoverChain, "a module's variable read outside it", kWrittenRowTexts[8].c_str(),
     "@member var stock::Bin.row", "", ""},
    {kDefinitionChain, "a module's variable read outside it", kWrittenRowTexts[8].c_str(), "", "",
     ""},
    {kCompletion, "a module's variable read outside it", kWrittenRowTexts[9].c_str(), "row", "",
     ""},
    {kCompletion, "a module's variable read outside it, beside a class of that name",
     kWrittenRowTexts[10].c_str(), "row", "", ""},
};

// Turns a row into two strings to compare: Ask runs the request and writes down what came back,
// Expected writes down what should have. Both must use the same wording, so a change to the form
// of an answer in one has to be made in the other, or in the answers of the rows.
class LookupOrders : public InferringWorkSpaceTest {
 protected:
  // The answer to `row` in a workspace of its own.
  std::string Ask(const Row& row) {
    // A test runs all its rows in one fixture, so without a new workspace the documents opened for
    // one row would still be there for the next: a 0.ov left open could supply an «x» the row
    // knows nothing about.
    ws.reset(new OVWorkSpace());
    // Has to be done again for each new workspace, and before any document is opened or asked
    // about. It is given the bare pointer; «ws» remains the owner.
    RegisterWorkSpaceQuery(ws.get());
    // The first character tells whether the row has a lib.ov at all. The file is written before
    // a.ov is opened, so that it is there when the import is followed. It is only written, not
    // opened, which makes its global an imported one and not that of another open document.
    if (*row.lib) dir.Write("lib.ov", Annotated(row.lib).text);
    // Opened ahead of a.ov, so a lookup that simply took the first document holding the name would
    // answer from here. That gives the rows on another document's global their force: the place
    // expected to win is in a document that comes later.
    if (*row.other) Open("0.ov", Annotated(row.other).text);
    // Separates the text from its marks. The cursor it gives is a place in the unmarked text, the
    // one that is opened, so the request and the document agree.
    Annotated a(row.text);
    Open("a.ov", a.text);
    // The protocol counts columns in UTF-16 units by default, hence that count of the cursor. The
    // rows are plain ASCII, where it equals the number of bytes.
    Position position{a.cursor.line, a.cursor.utf16};
    TextDocumentPositionParams params;
    params.uri = Uri("a.ov");
    params.position = position;
    // The three hovers differ only in what stands under the cursor, not in the request, so they
    // share one branch. Each branch boils the reply down to one string.
    switch (row.lookup) {
      case kHoverWord:
      case kHoverDeclaration:
      case kHoverChain: {
        Hover hover;
        // No row expects "(none)", so a hover without an answer fails its row and says why.
        if (!ws->OnTextDocumentHover(params, hover)) return "(none)";
        // "@scope\n\n```orvane\nsignature\n```": the scope and the signature.
        const std::string& card = hover.contents.value;
        const size_t code = card.find("```orvane\n");
        // A card without a code block is returned whole, so the failure message shows what came
        // instead of a signature.
        if (code == std::string::npos) return card;
        // Skips the ten characters of the opening fence: three backquotes, six letters and the
        // line break. A change to the text searched for above must change this number too.
        const size_t start = code + 10;
        // Joins the first line of the card with the first line of its code. For a local given TL
        // the scope "@local" takes 6 characters and two line breaks follow, so the fence is found
        // at 8 and the signature starts at 18; it runs to the next line break, and the result is
        // "@local var x: TL". Any documentation further down the card is left out.
        return card.substr(0, card.find('\n')) + " " +
               card.substr(start, card.find('\n', start) - start);
      }
      case kCompletion: {
        CompletionContext context;
        // In the language server protocol 2 means that typing a trigger character asked for the
        // list, and the next line gives that character. The request is thus the one an editor
        // sends just after the dot.
        context.triggerKind = 2;
        context.triggerCharacter = ".";
        std::vector<CompletionItem> items;
        ws->OnTextDocumentCompletion(Uri("a.ov"), position, context, items);
        // Only the first label is compared, so the order of the list matters. The classes in kRows
        // have one member each, named after the class; in the other tables the class that must not
        // be chosen starts with «gross» where «net» or «row» is expected, or the other way round.
        // An empty list becomes "(none)", which matches no row.
        return items.empty() ? "(none)" : items[0].label;
      }
      // Takes both kinds of definition, on a plain name and on a member: the request is the same
      // for them. A lookup added to the enum without a case of its own would also end up here.
      default: {
        std::vector<Location> places;
        ws->OnTextDocumentDefinition(params, places);
        // The whole list is written out, not just its first place, so a definition that also
        // offers the losing declaration fails the row.
        return LocationText(places);
      }
    }
  }

  // What `row` is to answer, in Ask's terms.
  std::string Expected(const Row& row) {
    // Hovers and completion have their answer written in the row. The marks their texts may carry
    // play no part, which is what lets one text serve a hover row and a definition row.
    if (row.lookup != kDefinitionWord && row.lookup != kDefinitionChain) return row.answer;
    std::string out;
    // The names must be those Ask gives the same three texts, since the address of the document is
    // part of a place's text. Where a row's mark is in lib.ov, as for an imported global, the
    // expected place is in that file and not in the document with the cursor.
    const std::pair<const char*, const char*> docs[] = {
        {"a.ov", row.text}, {"lib.ov", row.lib}, {"0.ov", row.other}};
    // A document the row does not use is an empty text and adds nothing. The inner loop may run
    // over a member of a temporary because binding to a data member keeps the whole Annotated
    // object alive until the loop ends; were «ranges» a function returning a reference, that would
    // no longer hold before C++23.
    for (const auto& doc : docs)
      for (const Annotated::Span& s : Annotated(doc.second).ranges)
        out += LocationText(Uri(doc.first), s);
    // With several marks the places follow each other in the order of the list above and, within a
    // document, in that of its ranges. Without a mark the result is empty, so a definition row
    // needs at least one to expect a place.
    return out;
  }
};

// Indexed by the value of Lookup, so the names must stand in the order of the enum, with one for
// each value.
const char* const kLookupNames[] = {"hover word",      "hover declaration", "hover chain",
                                    "definition word", "definition chain",  "completion"};

// Asks every row of kRows in a workspace of its own. When the order of a lookup is changed on
// purpose, the rows of the pairs that changed places fail, and their messages name the lookup and
// both places, so the table shows exactly what the change affects.
TEST_F(LookupOrders, ThePlaceAskedFirstAnswers) {
  // EXPECT and not ASSERT, so one wrong pair does not hide the others: the set of failing rows
  // shows which place moved in the order.
  for (const Row& row : kRows)
    EXPECT_EQ(Ask(row), Expected(row)) << kLookupNames[row.lookup] << ": " << row.what;
}

// Here the variable is found without competition, and the question is which class its «new
// Quote()» or «new Part()» means. Both sides of the rule are covered: a name written in the module
// takes the module's class, and one written outside takes the class outside.
TEST_F(LookupOrders, InsideAModuleItsOwnClassBeforeOneOutside) {
  for (const Row& row : kOwnClassRows)
    EXPECT_EQ(Ask(row), Expected(row)) << kLookupNames[row.lookup] << ": " << row.what;
}

// Differs from the test before it in that the chain is mostly read in another module than the one
// where the class name was written. A lookup that used the module of the cursor's line would pass
// most rows of that test and fail here on the global, the property and the function's result.
TEST_F(LookupOrders, AClassNameIsReadInTheModuleWhereItWasWritten) {
  // The message joins the lookup's name and the row's «what», for instance "hover chain: a
  // global's", because the same «what» is used for several lookups and would not identify a row
  // alone.
  for (const Row& row : kWrittenRows)
    EXPECT_EQ(Ask(row), Expected(row)) << kLookupNames[row.lookup] << ": " << row.what;
}

}  // namespace
