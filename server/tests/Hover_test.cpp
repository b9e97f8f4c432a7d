// Hover: the card of the name under the cursor ("^" in each case's
// document), compared exactly, and the answer when nothing is found.
#include "Annotated.h"
#include "CatalogTable.h"
#include "HoverCard.h"
#include "WorkSpaceFixture.h"

namespace {

class HoverTest : public InferringWorkSpaceTest {
 protected:
  // Opens `rel` with the annotated text and hovers at its "^"; the card, or
  // "(none)".
  std::string HoverAt(const std::string& rel, const std::string& annotated) {
    Annotated doc(annotated);
    Open(rel, doc.text);
    TextDocumentPositionParams params;
    params.uri = Uri(rel);
    params.position = Position{doc.cursor.line, doc.cursor.utf16};
    Hover hover;
    if (!ws->OnTextDocumentHover(params, hover)) return "(none)";
    EXPECT_EQ(hover.contents.kind, "markdown");
    return hover.contents.value;
  }
};

TEST(MergeBaseTypes, EachOnceWithoutEmptyNamesAndWithoutIntBesideLong) {
  using Types = std::vector<std::string>;
  struct Case {
    Types types;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"", ""}, ""},
      {{"string"}, "string"},
      {{"int", "string", "int", ""}, "int | string"},
      {{"int", "long"}, "long"},
      {{"long", "int", "bool", "long"}, "long | bool"},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeBaseTypes(c.types), c.text) << c.text;
}

TEST_F(HoverTest, CardsOfTheNamesOfOneDocument) {
  struct Case {
    const char* what;
    const char* text;
    const char* card;
  } cases[] = {
      {"a local, typed by what it is given",
       "function f() {\n  var n = g();\n  return n^;\n}\nfunction g() { return 1; }\n",
       "@local\n\n```orvane\nvar n: int\n```"},
      {"a parameter, typed by its callers",
       "class Point {}\nfunction f(a) {\n  return a^;\n}\nfunction g() { f(new Point()); }\n",
       "@local\n\n```orvane\nvar a: Point\n```"},
      {"a global with documentation",
       "//The name.\nvar g = new Map();\nfunction f() { print(g^); }\n",
       "@global\n\n```orvane\nvar g: Map\n```\n\n```\nThe name.\n```"},
      {"a constant: its documentation inside the code block",
       "//The largest.\nconst MAX = 100;\nfunction f() { x = MA^X; }\n",
       "@global\n\n```orvane\nconst MAX = 100\nThe largest.\n```"},
      {"a class", "//A shape.\nclass Shape {}\nfunction f() { var s = new Sh^ape(); }\n",
       "@global\n\n```orvane\nclass Shape\n```\n\n```\nA shape.\n```"},
      {"a method found through the base class",
       "class Base {\n  //Area in square units\n  function area() { return 1.5; }\n}\n"
       "class Circle extends Base {\n  function f() { return ar^ea(); }\n}\n",
       "@member\n\n```orvane\nfunction Base.area(): float\n```\n\n```\nArea in square "
       "units\n```"},
      {"a module function called with its module",
       "module M {\n  function f(x, y) { return new Map(); }\n}\nfunction g() { M::^f(1, 2); }\n",
       "@member\n\n```orvane\nfunction M::f(x, y): Map\n```"},
      {"a module function called inside the module",
       "module util {\n  function f(x) {}\n  function g() { f^(1); }\n}\n",
       "@member\n\n```orvane\nfunction util::f(x)\n```"},
      {"a module variable written with its module",
       "module M {\n  var x = new Map();\n}\nfunction g() { y = M::x^; }\n",
       "@member\n\n```orvane\nvar M::x: Map\n```"},
      {"the same variable inside its module",
       "module M {\n  var x = new Map();\n  function g() { y = x^; }\n}\n",
       "@member\n\n```orvane\nvar M::x: Map\n```"},
      {"a module declaration", "//Geometry.\nmodule ge^o {\n}\n",
       "@global\n\n```orvane\nmodule geo\n```\n\n```\nGeometry.\n```"},
      {"a class of a module with a base", "module geo {\n  class Circ^le extends Shape {}\n}\n",
       "@member\n\n```orvane\nclass geo::Circle extends Shape\n```"},
      {"a property seen from a method",
       "class C {\n  var count = new Counter();\n  function f() { return this.cou^nt; }\n}\n",
       "@member\n\n```orvane\nvar C.count: Counter\n```"},
      {"a variable given int and long",
       "function a() { return 1; }\nfunction b() { return 5000000000; }\n"
       "function f() {\n  var v = a();\n  v = b();\n  return v^;\n}\n",
       "@local\n\n```orvane\nvar v: long\n```"},
      {"a function's recorded and inferred return types",
       "function f() {\n  if (x) return 1;\n  return g();\n}\n"
       "function g() { return new B(); }\nfunction h() { f^(); }\n",
       "@global\n\n```orvane\nfunction f(): int | B\n```"},
  };
  for (const Case& c : cases) EXPECT_EQ(HoverAt("a.ov", c.text), c.card) << c.what;
}

TEST_F(HoverTest, NamesOfOtherDocuments) {
  dir.Write("lib/geo.ov",
            "//Does the work.\nfunction work(a, b) { return 1; }\nclass Point {\n  var x = new "
            "Coord();\n}\n");
  Open("make.ov", "import lib/geo;\nfunction make() { return new Point(); }\n");
  // A function's types are inferred afresh each time, with the same result.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(HoverAt("a.ov", "import lib/geo;\nfunction f() { wo^rk(1, 2); }\n"),
              "@global\n\n```orvane\nfunction work(a, b): int\n```\n\n```\nDoes the "
              "work.\n```");

  // The type of «p» comes from make.ov; the hover leaves p's record as it
  // is, and the member chain infers the class it goes through itself.
  EXPECT_EQ(HoverAt("b.ov", "import lib/geo;\nvar p^ = make();\nfunction f() { return p.x; }\n"),
            "@global\n\n```orvane\nvar p: Point\n```");
  EXPECT_TRUE(File("b.ov")->m_compile.GetGlobeProperty("p")->classNames.empty());
  Hover chain;
  TextDocumentPositionParams params;
  params.uri = Uri("b.ov");
  params.position = Position{2, 24};  // «p.x»
  ASSERT_TRUE(ws->OnTextDocumentHover(params, chain));
  EXPECT_EQ(chain.contents.value, "@member\n\n```orvane\nvar Point.x: Coord\n```");

  // Inferred afresh: a later hover sees what the other document says now.
  Change(Uri("make.ov"), "function make() { return new Other(); }\n");
  Hover again;
  params.position = Position{1, 4};
  ASSERT_TRUE(ws->OnTextDocumentHover(params, again));
  EXPECT_EQ(again.contents.value, "@global\n\n```orvane\nvar p: Other\n```");
}

// A member chain is followed to its end, each part through the classes of
// the part before it and their bases; "this" names the class of the line.
// A member's card names the class that declares it, as on its declaration.
TEST_F(HoverTest, MemberChainsOfAnyLength) {
  const std::string engine =
      "class Engine {\n  var power = 1;\n  function start() {}\n}\n"
      "class Car {\n  var engine = new Engine();\n}\n";
  const std::string power = "@member\n\n```orvane\nvar Engine.power\n```";
  struct Case {
    const char* what;
    std::string text;
    std::string card;
  } cases[] = {
      {"the declaration itself", "class Engine {\n  var pow^er = 1;\n}\n", power},
      {"three parts, a property",
       engine + "function drive() {\n  var car = new Car();\n  car.engine.pow^er = 2;\n}\n", power},
      {"three parts, a method",
       engine + "function drive() {\n  var car = new Car();\n  car.engine.sta^rt();\n}\n",
       "@member\n\n```orvane\nfunction Engine.start()\n```"},
      {"four parts",
       "class Piston {\n  var bore = 2.5;\n}\nclass Engine {\n  var piston = new Piston();\n}\n"
       "class Car {\n  var engine = new Engine();\n}\n"
       "function drive() {\n  var car = new Car();\n  x = car.engine.piston.bo^re;\n}\n",
       "@member\n\n```orvane\nvar Piston.bore\n```"},
      {"the member of a base, the middle part of a base",
       "class Part {\n  var weight = 3;\n}\nclass Engine extends Part {}\n"
       "class Vehicle {\n  var engine = new Engine();\n}\nclass Car extends Vehicle {}\n"
       "function drive() {\n  var car = new Car();\n  x = car.engine.weig^ht;\n}\n",
       "@member\n\n```orvane\nvar Part.weight\n```"},
      {"after this: the property, not the parameter",
       "class Book {\n  var isbn = \"\";\n  function Book(isbn) {\n    this.is^bn = isbn;\n  "
       "}\n}\n",
       "@member\n\n```orvane\nvar Book.isbn\n```"},
      {"after this, then on",
       engine + "class Garage {\n  var car = new Car();\n  function f(car) {\n    "
                "this.car.engine.pow^er = 2;\n  }\n}\n",
       power},
      {"without this: the parameter",
       "class Book {\n  var isbn = \"\";\n  function Book(isbn) {\n    this.isbn = is^bn;\n  "
       "}\n}\n",
       "@local\n\n```orvane\nvar isbn\n```"},
      {"the result of a module's function: its module's class",
       "module bank {\n  class Account {\n    var balance = 0;\n  }\n  function open() {\n    "
       "return new Account();\n  }\n}\nfunction pay() {\n  var a = bank::open();\n  x = "
       "a.bal^ance;\n}\n",
       "@member\n\n```orvane\nvar bank::Account.balance\n```"},
  };
  for (const Case& c : cases) EXPECT_EQ(HoverAt("a.ov", c.text), c.card) << c.what;

  dir.Write("lib/cars.ov", engine);
  EXPECT_EQ(HoverAt("b.ov",
                    "import lib/cars;\nfunction drive() {\n  var car = new Car();\n  "
                    "car.engine.po^wer = 2;\n}\n"),
            power)
      << "through an imported file";
}

// Inside a module, a name the module declares is the module's, before a
// name of the same spelling outside it; outside the module, the other one.
TEST_F(HoverTest, InsideAModuleItsOwnNames) {
  const std::string outside = "class Quote {}\nfunction make(item) { return 1; }\n";
  const std::string quote = "@member\n\n```orvane\nclass pricing::Quote\n```";
  struct Case {
    const char* what;
    std::string text;
    std::string card;
  } cases[] = {
      {"a class after new",
       "module pricing {\n  class Quote {}\n  function make() { return new Quo^te(); }\n}\n" +
           outside,
       quote},
      {"a class after extends",
       "module pricing {\n  class Quote {}\n  class Special extends Quo^te {}\n}\n" + outside,
       quote},
      {"a class's declaration", "module pricing {\n  class Quo^te {}\n}\n" + outside, quote},
      {"a function called",
       "module pricing {\n  function make(item) {}\n  function twice(item) { return ma^ke(1); "
       "}\n}\n" +
           outside,
       "@member\n\n```orvane\nfunction pricing::make(item)\n```"},
      {"outside the module, the class outside it",
       "module pricing {\n  class Quote {}\n}\n" + outside + "x = new Quo^te();\n",
       "@global\n\n```orvane\nclass Quote\n```"},
  };
  for (const Case& c : cases) EXPECT_EQ(HoverAt("a.ov", c.text), c.card) << c.what;
}

// Every card of a member of a module's class names the class with its
// module, as the cards of its methods do.
TEST_F(HoverTest, MembersOfAModulesClassNamedWithTheModule) {
  const std::string pricing =
      "module pricing {\n  class Quote {\n    var net = 0;\n    function total(n) { return "
      "net + this.net; }\n    function again() { return total(1); }\n  }\n  function make(item) "
      "{ return new Quote(); }\n}\n";
  const std::string net = "@member\n\n```orvane\nvar pricing::Quote.net\n```";
  const std::string total = "@member\n\n```orvane\nfunction pricing::Quote.total(n)\n```";
  struct Case {
    const char* what;
    std::string at;  // where in `pricing`, or after it, the cursor stands
    std::string card;
  } cases[] = {
      {"a property's declaration", "var ne^t = 0;", net},
      {"a property in a method", "return ne^t +", net},
      {"a property after this", "this.ne^t;", net},
      {"a property after a module function's result",
       "function f() {\n  var p = pricing::make(1);\n  return p.ne^t;\n}\n", net},
      {"a method's declaration", "function tot^al(n)", total},
      {"a method called in another", "return tot^al(1);", total},
      {"a method after a module function's result",
       "function f() {\n  var p = pricing::make(1);\n  return p.tot^al(2);\n}\n", total},
  };
  for (const Case& c : cases) {
    std::string text = pricing;
    const std::string plain = Annotated(c.at).text;
    const size_t at = text.find(plain);
    if (at == std::string::npos)
      text += c.at;
    else
      text.replace(at, plain.size(), c.at);
    EXPECT_EQ(HoverAt("a.ov", text), c.card) << c.what;
  }
}

// A part whose owner cannot be found ends the chain: no card, never that of
// a name before it, and, in agreement, no place to go to.
TEST_F(HoverTest, AMemberWithoutAKnownOwnerAnswersNothing) {
  const char* cases[] = {
      "class Loan {\n  var item;\n}\nfunction f() {\n  var loan = new Loan();\n  "
      "loan.item.descr^ibe();\n}\n",
      "class Loan {\n  var item;\n}\nfunction f() {\n  var loan = new Loan();\n  x = "
      "loan.item.co^unt;\n}\n",
      "class Loan {\n  var item = new Item();\n}\nfunction f() {\n  var loan = new Loan();\n "
      " x = loan.item.co^unt;\n}\n",
      "function f(isbn) {\n  x = this.is^bn;\n}\n",  // no class: "this" names nothing
      "class Book {\n  function Book(isbn) {\n    this.is^bn = isbn;\n  }\n}\n",
  };
  for (const char* text : cases) {
    EXPECT_EQ(HoverAt("a.ov", text), "(none)") << text;
    Annotated doc(text);
    TextDocumentPositionParams params;
    params.uri = Uri("a.ov");
    params.position = Position{doc.cursor.line, doc.cursor.utf16};
    std::vector<Location> places;
    ws->OnTextDocumentDefinition(params, places);
    EXPECT_TRUE(places.empty()) << text;
  }
}

// A class that extends itself, directly or through a class of another file,
// is walked once; the search then goes on with its next place.
TEST_F(HoverTest, ABaseCycleEndsTheWalk) {
  dir.Write("b.ov", "import a;\nclass B extends A {}\n");
  const char* cases[] = {
      "class A extends A {\n  function f() { return total^; }\n}\nvar total = new T();\n",
      "import b;\nclass A extends B {\n  function f() { return total^; }\n}\nvar total = new "
      "T();\n",
      "import b;\nclass A extends B {\n  function f() { return total^(); }\n}\nfunction total() "
      "{ return new T(); }\n",
      "import b;\nclass A extends B {\n  var o = new A();\n  function f() { return o.total^; "
      "}\n}\nvar total = new T();\n",
  };
  const char* cards[] = {
      "@global\n\n```orvane\nvar total: T\n```",
      "@global\n\n```orvane\nvar total: T\n```",
      "@global\n\n```orvane\nfunction total(): T\n```",
      "(none)",
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    EXPECT_EQ(HoverAt("a.ov", cases[i]), cards[i]) << cases[i];
}

// Positions as a client may send them: the byte-order mark counts one unit
// on line 0, a character outside the BMP two; a line or a character outside
// the document answers nothing or the nearest end of the line.
TEST_F(HoverTest, PositionsOfTheClient) {
  EXPECT_EQ(HoverAt("a.ov",
                    "\xEF\xBB\xBF"
                    "class Sha^pe {}\n"),
            "@global\n\n```orvane\nclass Shape\n```");
  EXPECT_EQ(HoverAt("a.ov", "var s = \"😀\"; var t^x = new Map();\n"),
            "@global\n\n```orvane\nvar tx: Map\n```");
  struct Case {
    int line, character;
    const char* card;
  } cases[] = {
      {-1, 0, "(none)"},
      {-2147483647 - 1, 5, "(none)"},
      {7, 0, "(none)"},
      {0, 5000, "(none)"},  // the end of the line: «{}»
      {1, -3, "@global\n\n```orvane\nvar g: Map\n```"},
  };
  Open("b.ov", "class Shape {}\ng = new Map();\nvar g = new Map();\n");
  for (const Case& c : cases) {
    TextDocumentPositionParams params;
    params.uri = Uri("b.ov");
    params.position = Position{c.line, c.character};
    Hover hover;
    std::string card = ws->OnTextDocumentHover(params, hover) ? hover.contents.value : "(none)";
    EXPECT_EQ(card, c.card) << c.line << ":" << c.character;
  }
}

// The built-in catalog, with small tables of the test's own.
constexpr CatalogCtor kQxStackCtors[] = {{"", "An empty stack.", "var s = new QxStack();"},
                                         {"n", "A stack of n.", "new QxStack(8)"}};
constexpr CatalogFunc kQxStackMethods[] = {
    {"top", "", "", "QxStack", "The top element.", "var t = s.top()"}};
constexpr CatalogClass kQxClasses[] = {{"QxStack", true, "", kQxStackCtors, kQxStackMethods}};
constexpr CatalogFunc kQxGeoFuncs[] = {
    {"dist", "a, b", "float", "", "Distance of two points.", "qxgeo::dist(p, q)"}};
constexpr CatalogModule kQxGeo = {"qxgeo", "Plane geometry.", "import qxgeo", kQxGeoFuncs};
constexpr CatalogFunc kQxGlobals[] = {{"qxlen", "str", "int, long", "", "Length.", "qxlen(s)"}};

TEST_F(HoverTest, TheBuiltInCatalog) {
  ws->m_normalClass.AddCatalogClasses(kQxClasses);
  ws->m_normalClass.FillOwnerNames();
  ws->m_normalModule.StoreModule(ws->m_normalModule.NewModule(kQxGeo));
  ws->m_normalModule.AddGlobeFuncs(kQxGlobals);
  const std::string stack =
      "@global\n\n```orvane\nclass QxStack\n```\n\n```\nAn empty stack.\n```\n\n```\nvar s = new "
      "QxStack();\n```";
  struct Case {
    const char* text;
    std::string card;
  } cases[] = {
      {"function f() { x = QxSta^ck; }\n", stack},
      {"function f() { x = new QxSta^ck(); }\n", stack},
      {"function f() { x = qxl^en(s); }\n",
       "@global\n\n```orvane\nfunction qxlen(str): long\n```\n\n```\nLength.\n```\n\n```\nqxlen(s)"
       "\n```"},
      {"function qxlen(a) {}\nfunction f() { x = qxl^en(s); }\n",
       "@global\n\n```orvane\nfunction qxlen(a)\n```"},  // the script's own first
      {"function f() { x = qxgeo::di^st(p, q); }\n",
       "@member\n\n```orvane\nfunction qxgeo::dist(a, b): float\n```\n\n```\nDistance of two "
       "points.\n```\n\n```\nqxgeo::dist(p, q)\n```"},
      {"function f() { x = qx^geo::dist(p, q); }\n",
       "@global\n\n```orvane\nmodule qxgeo\n```\n\n```\nPlane geometry.\n```\n\n```\nimport "
       "qxgeo\n```"},
      {"var s = new QxStack();\nfunction f() { x = s.to^p(); }\n",
       "@member\n\n```orvane\nfunction QxStack.top(): QxStack\n```\n\n```\nThe top "
       "element.\n```\n\n```\nvar t = s.top()\n```"},
  };
  for (const Case& c : cases) EXPECT_EQ(HoverAt("a.ov", c.text), c.card) << c.text;
}

// A name outside ASCII has its card with the cursor on its first letter as
// on any other, in a declaration too.
TEST_F(HoverTest, NamesOutsideAsciiFromTheirFirstLetter) {
  struct Case {
    const char* text;
    const char* card;
  } cases[] = {
      {"var ^größe;\n", "@global\n\n```orvane\nvar größe\n```"},
      {"var gr^öße;\n", "@global\n\n```orvane\nvar größe\n```"},
      {"var 書^名;\n", "@global\n\n```orvane\nvar 書名\n```"},
      {"function ^übersetze(wort) {}\n", "@global\n\n```orvane\nfunction übersetze(wort)\n```"},
      {"class ^Ärger {}\n", "@global\n\n```orvane\nclass Ärger\n```"},
      // The card of a name in ASCII, as the one outside it.
      {"var total = 1;\nx = ^total;\n", "@global\n\n```orvane\nvar total\n```"},
      {"var größe = 1;\nx = ^größe;\n", "@global\n\n```orvane\nvar größe\n```"},
  };
  for (const auto& c : cases) EXPECT_EQ(HoverAt("a.ov", c.text), c.card) << c.text;
}

TEST_F(HoverTest, NothingToShow) {
  const char* cases[] = {
      "x = nothing^;\n",    // unknown
      "x = this.this^;\n",  // a chain of nothing but "this"
      "^\n",                // no word
  };
  for (const char* text : cases) EXPECT_EQ(HoverAt("a.ov", text), "(none)") << text;
}

}  // namespace
