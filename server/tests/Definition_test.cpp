// Go to definition: the places of the declarations of the name under the
// cursor ("^"), marked "[[...]]" in the document they are in.
#include "Annotated.h"
#include "LocationText.h"
#include "WorkSpaceFixture.h"

namespace {

class DefinitionTest : public WorkSpaceTest {
 protected:
  // Writes an imported file; its marked ranges are kept under its name.
  void Import(const std::string& rel, const std::string& annotated) {
    Annotated doc(annotated);
    dir.Write(rel, doc.text);
    m_marked[Uri(rel)] = doc.ranges;
  }

  // Opens `rel` with the annotated text and asks at its "^".
  std::vector<Location> DefinitionAt(const std::string& rel, const std::string& annotated) {
    Annotated doc(annotated);
    m_marked[Uri(rel)] = doc.ranges;
    Open(rel, doc.text);
    TextDocumentPositionParams params;
    params.uri = Uri(rel);
    params.position = Position{doc.cursor.line, doc.cursor.utf16};
    std::vector<Location> locations;
    ws->OnTextDocumentDefinition(params, locations);
    return locations;
  }

  // The place marked as range `index` in the document `rel`, in the
  // client's columns.
  Location Marked(const std::string& rel, size_t index = 0) {
    Location location;
    location.uri = Uri(rel);
    const std::vector<Annotated::Span>& spans = m_marked[location.uri];
    EXPECT_LT(index, spans.size()) << rel;
    if (index >= spans.size()) return location;
    const Annotated::Span& span = spans[index];
    location.range.start = Position{span.start.line, span.start.utf16};
    location.range.end = Position{span.end.line, span.end.utf16};
    return location;
  }

  static std::string Text(const std::vector<Location>& locations) {
    return LocationText(locations);
  }
  std::string Text(const std::string& rel, size_t index = 0) {
    return Text(std::vector<Location>{Marked(rel, index)});
  }

 private:
  std::map<std::string, std::vector<Annotated::Span>> m_marked;
};

TEST_F(DefinitionTest, DeclarationsInTheDocument) {
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"a global", "var [[g]] = 1;\nx = g^;\n"},
      {"a local of the function", "var n;\nfunction f() {\n  var [[n]] = 1;\n  return n^;\n}\n"},
      {"the declaration before the cursor's line",
       "function f() {\n  var [[v]] = 1;\n  x = 2;\n  y = v^;\n  var v = 3;\n}\n"},
      {"the later declaration once past it",
       "function f() {\n  var v = 1;\n  var [[v]] = 3;\n  y = v^;\n}\n"},
      {"a property, for a name the method only assigns",
       "class C {\n  var [[n]];\n  function f() {\n    n = 1;\n    return n^;\n  }\n}\n"},
      {"a method's declared local before the property",
       "class C {\n  var n;\n  function f() {\n    var [[n]] = 1;\n    return n^;\n  }\n}\n"},
      {"a method of a base class",
       "class A {\n  function [[size]]() {}\n}\nclass B extends A {\n  function f() { "
       "size^(); }\n}\n"},
      {"a class after new", "class [[Foo]] {}\nx = new Fo^o();\n"},
      {"a module", "module [[M]] { var x; }\ny = M^::x;\n"},
      {"a module variable", "module M { var [[x]]; }\ny = M::x^;\n"},
      {"a module function", "module M { function [[f]]() {} }\ny = M::f^();\n"},
      {"a module member it lacks: the module", "module [[M]] { var x; }\ny = M::z^;\n"},
  };
  for (const Case& c : cases) {
    std::vector<Location> found = DefinitionAt("a.ov", c.text);
    EXPECT_EQ(Text(found), Text("a.ov")) << c.what;
  }
}

// Inside a module, a name the module declares is the module's, before a
// name of the same spelling outside it; outside the module, the other one.
TEST_F(DefinitionTest, InsideAModuleItsOwnNames) {
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"a class after new",
       "module pricing {\n  class [[Quote]] {}\n  function make() { return new Quo^te(); }\n}\n"
       "class Quote {}\n"},
      {"a class after extends",
       "module pricing {\n  class [[Quote]] {}\n  class Special extends Quo^te {}\n}\n"
       "class Quote {}\n"},
      {"a function called",
       "module pricing {\n  function [[make]](item) {}\n  function twice(item) {\n    var q = "
       "ma^ke(item);\n  }\n}\nfunction make(item) {}\n"},
      {"a function called in a method of the module's class",
       "module pricing {\n  function [[make]](item) {}\n  class Quote {\n    function f() { "
       "return ma^ke(1); }\n  }\n}\nfunction make(item) {}\n"},
      {"a variable",
       "module pricing {\n  var [[rate]] = 1;\n  function f() { return ra^te; }\n}\n"
       "var rate = 2;\n"},
      {"a variable that starts a member chain",
       "class Other {\n  var [[net]];\n}\nclass Third {\n  var net;\n}\nvar stock = new Third();\n"
       "module pricing {\n  var stock = new Other();\n  function f() { return stock.ne^t; }\n}\n"},
      {"outside the module, the class outside it",
       "module pricing {\n  class Quote {}\n}\nclass [[Quote]] {}\nx = new Quo^te();\n"},
      {"outside the module, the function outside it",
       "module pricing {\n  function make(item) {}\n}\nfunction [[make]](item) {}\nx = "
       "ma^ke(1);\n"},
  };
  for (const Case& c : cases) {
    std::vector<Location> found = DefinitionAt("a.ov", c.text);
    EXPECT_EQ(Text(found), Text("a.ov")) << c.what;
  }
}

TEST_F(DefinitionTest, NothingFound) {
  const char* cases[] = {
      "x = nothing^;\n",
      "class Fo^o {}\n",  // a declaration itself
      "function ru^n() {}\n", "x = this.this^;\n", "^\n",
      "x = print^(1);\n",  // built-in functions have no place
  };
  for (const char* text : cases) EXPECT_EQ(Text(DefinitionAt("a.ov", text)), "") << text;
}

TEST_F(DefinitionTest, IntoImportedFiles) {
  // A character outside the BMP before the name: two UTF-16 units, four bytes.
  Import("lib/util.ov", "var s = \"😀\"; function [[work]](a) {}\nvar [[shared]] = 1;\n");
  EXPECT_EQ(Text(DefinitionAt("a.ov", "import lib/util;\nwork^(1);\n")), Text("lib/util.ov"));
  EXPECT_EQ(Text(DefinitionAt("b.ov", "import lib/util;\nx = shared^;\n")), Text("lib/util.ov", 1));

  // Anywhere on an import line: the imported document, at its start.
  std::vector<Location> found = DefinitionAt("c.ov", "x = 1;\nimport l^ib/util;\n");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].uri, Uri("lib/util.ov"));
  EXPECT_EQ(Text(found), Uri("lib/util.ov") + " 0:0-0:0\n");
}

// A place found in the requested document carries the request's own URI;
// one found elsewhere, the URI the workspace keeps for that document.
TEST_F(DefinitionTest, TheUriOfEachPlace) {
  Import("lib.ov", "function [[work]]() {}\n");
  Open("a b.ov", "import lib;\nfunction f() {\n  var v;\n  v = work();\n}\n");
  std::string spelled = Uri("a b.ov");
  spelled.replace(spelled.rfind("a%20b"), 5, "%61%20b");  // the same path, spelled otherwise
  TextDocumentPositionParams params;
  params.uri = spelled;
  std::vector<Location> found;
  params.position = Position{3, 2};  // «v», a local: found here
  ws->OnTextDocumentDefinition(params, found);
  params.position = Position{3, 7};  // «work»
  ws->OnTextDocumentDefinition(params, found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].uri, spelled);
  EXPECT_EQ(Text({found[1]}), Text("lib.ov"));
}

TEST_F(DefinitionTest, AMemberChainGivesOnePlacePerRecordedClass) {
  Import("b.ov", "class B {\n  var [[value]];\n}\n");
  std::vector<Location> found = DefinitionAt(
      "a.ov",
      "import b;\nclass A {\n  var [[value]];\n}\nvar obj = new A();\nfunction f() {\n  obj = "
      "new B();\n  x = obj.val^ue;\n}\n");
  EXPECT_EQ(Text(found), Text("a.ov") + Text("b.ov"));
}

TEST_F(DefinitionTest, MemberChainsWalkTheBasesOfTheirMethods) {
  std::vector<Location> found = DefinitionAt(
      "a.ov",
      "class List0 {\n  function [[size]]() {}\n}\nclass List1 extends List0 {}\nclass List2 "
      "extends List1 {}\nfunction f() {\n  var obj = new List2();\n  obj.si^ze();\n}\n");
  EXPECT_EQ(Text(found), Text("a.ov"));
  // A base that has no such method: nothing, and the request completes.
  found = DefinitionAt("a.ov",
                       "class P0 {}\nclass P extends P0 {}\nfunction f() {\n  var p = new P();\n  "
                       "p.f^();\n}\n");
  EXPECT_EQ(Text(found), "");
}

// A member chain is followed to its end, each part through the classes of
// the part before it and their bases; "this" names the class of the line.
TEST_F(DefinitionTest, MemberChainsOfAnyLength) {
  const std::string engine =
      "class Engine {\n  var [[power]] = 1;\n  function [[start]]() {}\n}\n"
      "class Car {\n  var engine = new Engine();\n}\n";
  struct Case {
    const char* what;
    std::string text;
    size_t mark = 0;  // which "[[...]]" is the answer
  } cases[] = {
      {"three parts, a property", engine + "function drive() {\n  var car = new Car();\n  "
                                           "car.engine.pow^er = 2;\n}\n"},
      {"three parts, a method",
       engine + "function drive() {\n  var car = new Car();\n  "
                "car.engine.sta^rt();\n}\n",
       1},
      {"four parts",
       "class Piston {\n  var [[bore]];\n}\nclass Engine {\n  var piston = new Piston();\n}\n"
       "class Car {\n  var engine = new Engine();\n}\n"
       "function drive() {\n  var car = new Car();\n  x = car.engine.piston.bo^re;\n}\n"},
      {"the member of a base, the middle part of a base",
       "class Part {\n  var [[weight]];\n}\nclass Engine extends Part {}\n"
       "class Vehicle {\n  var engine = new Engine();\n}\nclass Car extends Vehicle {}\n"
       "function drive() {\n  var car = new Car();\n  x = car.engine.weig^ht;\n}\n"},
      {"after this: the property, not the parameter",
       "class Book {\n  var [[isbn]];\n  function Book(isbn) {\n    this.is^bn = isbn;\n  "
       "}\n}\n"},
      {"after this: a property of a base",
       "class Item {\n  var [[isbn]];\n}\nclass Book extends Item {\n  function set(isbn) {\n "
       "   this.is^bn = isbn;\n  }\n}\n"},
      {"after this, then on", engine + "class Garage {\n  var car = new Car();\n  function "
                                       "f(car) {\n    this.car.engine.pow^er = 2;\n  }\n}\n"},
      {"without this: the parameter",
       "class Book {\n  var isbn;\n  function Book([[isbn]]) {\n    this.isbn = is^bn;\n  "
       "}\n}\n"},
      {"the result of a module's function: its module's class",
       "module bank {\n  class Account {\n    var [[balance]];\n  }\n  function open() {\n    "
       "return new Account();\n  }\n}\nfunction pay() {\n  var a = bank::open();\n  x = "
       "a.bal^ance;\n}\n"},
  };
  for (const Case& c : cases) {
    std::vector<Location> found = DefinitionAt("a.ov", c.text);
    EXPECT_EQ(Text(found), Text("a.ov", c.mark)) << c.what;
  }
}

TEST_F(DefinitionTest, MemberChainsThroughAnImportedFile) {
  Import("lib/cars.ov",
         "class Engine {\n  var [[power]] = 1;\n}\nclass Car {\n  var engine = new Engine();\n}\n");
  EXPECT_EQ(Text(DefinitionAt("a.ov",
                              "import lib/cars;\nfunction drive() {\n  var car = new "
                              "Car();\n  car.engine.po^wer = 2;\n}\n")),
            Text("lib/cars.ov"));
}

// A class that extends itself, directly or through a class of another file,
// is walked once; the search then goes on with its next place.
TEST_F(DefinitionTest, ABaseCycleEndsTheWalk) {
  Import("b.ov", "import a;\nclass B extends A {}\n");
  const char* cases[] = {
      "class A extends A {\n  function f() { return total^; }\n}\nvar [[total]];\n",
      "import b;\nclass A extends B {\n  function f() { return total^; }\n}\nvar [[total]];\n",
      "import b;\nclass A extends B {\n  function f() { return total^(); }\n}\nfunction "
      "[[total]]() {}\n",
      "import b;\nclass A extends B {\n  var o = new A();\n  function f() { return o.total^(); "
      "}\n}\n",
  };
  for (const char* text : cases) {
    std::vector<Location> found = DefinitionAt("a.ov", text);
    EXPECT_EQ(Text(found), Annotated(text).ranges.empty() ? "" : Text("a.ov")) << text;
  }
}

// The client's positions: the byte-order mark counts one unit on line 0; a
// line or a character outside the document finds nothing or reads as the
// nearest end of the line.
TEST_F(DefinitionTest, PositionsOfTheClient) {
  std::vector<Location> found =
      DefinitionAt("a.ov",
                   "\xEF\xBB\xBF"
                   "var [[g]] = new Map(); var h = g^;\nfunction f() {}\n");
  EXPECT_EQ(Text(found), Text("a.ov"));

  Open("b.ov", "var g;\ng = 2;\n");
  struct Case {
    int line, character;
    std::string want;
  } cases[] = {
      {-1, 0, ""},
      {-2147483647 - 1, 3, ""},
      {9, 0, ""},
      {1, 5000, ""},  // the end of the line: after «;»
      {1, -2, Uri("b.ov") + " 0:4-0:5\n"},
  };
  for (const Case& c : cases) {
    TextDocumentPositionParams params;
    params.uri = Uri("b.ov");
    params.position = Position{c.line, c.character};
    std::vector<Location> locations;
    ws->OnTextDocumentDefinition(params, locations);
    EXPECT_EQ(Text(locations), c.want) << c.line << ":" << c.character;
  }
}

// In a CR LF document the CR belongs to the line break: a name at the end
// of its line has the range it has with LF alone, here and in an imported
// file.
TEST_F(DefinitionTest, NamesAtLineEndsOfCrLfDocuments) {
  const char* cases[] = {
      "class [[Shape]]\r\n{\r\n}\r\nx = new Sha^pe();\r\n",
      "function [[area]]\r\n() {}\r\nx = ar^ea();\r\n",
      "var [[größe]]\r\n= 1;\r\nx = ^größe;\r\n",
      "function f(a,\r\n           [[b]]\r\n) { return b^; }\r\n",
  };
  for (const char* text : cases) {
    std::vector<Location> found = DefinitionAt("a.ov", text);
    EXPECT_EQ(Text(found), Text("a.ov")) << text;
  }

  Import("lib.ov", "class [[Tile]]\r\n{\r\n}\r\n");
  std::vector<Location> found = DefinitionAt("b.ov", "import lib;\r\nx = new Ti^le();\r\n");
  EXPECT_EQ(Text(found), Text("lib.ov"));
}

}  // namespace
