// What stands before the "." of a member is read in one way by completion,
// hover and go to definition: each case is one document with the cursor
// ("^") in a member's name, where hover shows the member's card, definition
// goes to the place marked "[[...]]" and completion asked for by hand lists
// the member among those of its receiver; or where all three answer nothing.
#include <algorithm>

#include "Annotated.h"
#include "LocationText.h"
#include "WorkSpaceFixture.h"

namespace {

const int kInvoked = 1;

class MemberReceiverTest : public InferringWorkSpaceTest {
 protected:
  struct Answers {
    std::string card;    // "(none)" when hover finds nothing
    std::string places;  // LocationText of the definition
    std::vector<std::string> labels;
    bool listed = false;  // completion found a list
  };

  // Opens the annotated text as a.ov and asks the three at its "^".
  Answers At(const std::string& annotated) {
    Annotated doc(annotated);
    m_marked = doc;
    Open("a.ov", doc.text);
    TextDocumentPositionParams params;
    params.uri = Uri("a.ov");
    params.position = Position{doc.cursor.line, doc.cursor.utf16};
    Answers a;
    Hover hover;
    a.card = ws->OnTextDocumentHover(params, hover) ? hover.contents.value : "(none)";
    std::vector<Location> places;
    ws->OnTextDocumentDefinition(params, places);
    a.places = LocationText(places);
    Position position = params.position;
    CompletionContext context;
    context.triggerKind = kInvoked;
    std::vector<CompletionItem> items;
    a.listed = ws->OnTextDocumentCompletion(Uri("a.ov"), position, context, items);
    for (const CompletionItem& item : items) a.labels.push_back(item.label);
    return a;
  }

  // The place marked in the last document asked.
  std::string Marked() {
    EXPECT_EQ(m_marked.ranges.size(), 1u);
    if (m_marked.ranges.empty()) return "";
    const Annotated::Span& s = m_marked.ranges[0];
    return LocationText(Uri("a.ov"), s);
  }

  static bool Lists(const Answers& a, const std::string& label) {
    return std::find(a.labels.begin(), a.labels.end(), label) != a.labels.end();
  }

  // A document where hover shows `card`, definition goes to the marked
  // place and completion lists `label` (the member as it lists it).
  struct Agreed {
    const char* what;
    std::string text;
    std::string card;
    const char* label;
  };
  void ExpectAgreement(const Agreed& c) {
    SCOPED_TRACE(c.what);
    Answers a = At(c.text);
    EXPECT_EQ(a.card, c.card);
    EXPECT_EQ(a.places, Marked());
    EXPECT_TRUE(a.listed);
    EXPECT_TRUE(Lists(a, c.label));
  }

 private:
  Annotated m_marked{""};
};

const std::string kTrain =
    "class Engine {\n  var [[power]] = 1;\n  function maker() { return new Maker(); }\n}\n"
    "class Maker {\n  var name = \"x\";\n}\n"
    "class Train {\n  var engine = new Engine();\n  function lead() { return this.engine; }\n}\n";

const std::string kClock =
    "module clock {\n  class Tick {\n    var [[minute]] = 0;\n    function later(n) { return "
    "new Tick(); }\n  }\n  function parse(s) { return new Tick(); }\n}\n";

TEST_F(MemberReceiverTest, ThroughCallsTheThreeAgree) {
  const Agreed cases[] = {
      {"a method's result",
       kTrain + "function go() {\n  var t = new Train();\n  print t.lead().po^wer;\n}\n",
       "@member\n\n```orvane\nvar Engine.power\n```", "power"},
      {"a method's result after a chain",
       "class Engine {\n  var power = 1;\n  function maker() { return new Maker(); }\n}\n"
       "class Maker {\n  var [[name]] = \"x\";\n}\n"
       "class Train {\n  var engine = new Engine();\n}\n"
       "function go() {\n  var t = new Train();\n  print t.engine.maker().na^me;\n}\n",
       "@member\n\n```orvane\nvar Maker.name\n```", "name"},
      {"a module function's result, then a method's",
       kClock + "function go() {\n  print clock::parse(\"07:15\").later(5).min^ute;\n}\n",
       "@member\n\n```orvane\nvar clock::Tick.minute\n```", "minute"},
      // The method called last is no function of the module written first.
      {"a module function's result, then a method's, no \":\" in between",
       kClock + "function go(s) {\n  print clock::parse(s).later(5).min^ute;\n}\n",
       "@member\n\n```orvane\nvar clock::Tick.minute\n```", "minute"},
      {"names after a call's result",
       kTrain + "function make() { return new Train(); }\nfunction go() {\n  print "
                "make().engine.po^wer;\n}\n",
       "@member\n\n```orvane\nvar Engine.power\n```", "power"},
      {"names after a module function's result",
       kTrain + "module depot {\n  function first() { return new Train(); }\n}\n"
                "function go() {\n  print depot::first().engine.po^wer;\n}\n",
       "@member\n\n```orvane\nvar Engine.power\n```", "power"},
      {"a call typed by its function's name alone: a script's get",
       kTrain + "class Shelf {\n  function get(i) { return new Engine(); }\n}\nfunction go() {\n"
                "  var l = new List();\n  print l.get(0).po^wer;\n}\n",
       "@member\n\n```orvane\nvar Engine.power\n```", "power"},
      {"a method called on a call's result",
       "class Engine {\n  function [[start]]() {}\n}\nfunction make() { return new Engine(); "
       "}\nfunction go() {\n  make().sta^rt();\n}\n",
       "@member\n\n```orvane\nfunction Engine.start()\n```", "start()"},
      {"a call whose function may return either of two classes: the later one's member",
       "class Aa {\n  var xa = 1;\n}\nclass Bb {\n  var [[yb]] = 2;\n}\nfunction make(n) {\n"
       "  if (n) {\n    return new Aa();\n  }\n  return new Bb();\n}\nfunction go() {\n  print "
       "make(1).y^b;\n}\n",
       "@member\n\n```orvane\nvar Bb.yb\n```", "yb"},
  };
  for (const Agreed& c : cases) ExpectAgreement(c);
}

// A string or character literal among a call's arguments is one piece of
// the chain, whatever brackets, dots, colons or escaped quotes it holds.
TEST_F(MemberReceiverTest, ALiteralIsOnePieceOfTheChain) {
  const std::string shelf =
      "class Bin {\n  var [[row]] = 0;\n}\n"
      "class Shelf {\n  function find(name, at) { return new Bin(); }\n}\n"
      "function go() {\n  var s = new Shelf();\n  print s.find(";
  const std::string row = "@member\n\n```orvane\nvar Bin.row\n```";
  const char* arguments[] = {
      "\"a(\"",     "\"a)\"",          "\"a.b\"", "\"M::f(\"", "\"count(*)\"",
      "\"a\\\"(\"", "\"\\\\\", \")\"", "'('",     "')'",       "'\"', \")\"",
  };
  for (const char* args : arguments)
    ExpectAgreement({args, shelf + args + ").ro^w;\n}\n", row, "row"});
}

// «M::v.x»: the chain starts at module M's variable, typed as any variable
// is, whatever a local of the same name holds; the variable's own card is a
// module variable's.
TEST_F(MemberReceiverTest, AChainFromAModulesVariable) {
  const std::string bins =
      "class Bin {\n  var [[row]] = 0;\n  function first() { return new Bin(); }\n}\n"
      "class Other {\n  var row = 1;\n}\nmodule stock {\n  var central = new Bin();\n}\n"
      "function go() {\n";
  const std::string row = "@member\n\n```orvane\nvar Bin.row\n```";
  const Agreed cases[] = {
      {"its member", bins + "  print stock::central.ro^w;\n}\n", row, "row"},
      {"beside a local of the same name",
       bins + "  var central = new Other();\n  print stock::central.ro^w;\n}\n", row, "row"},
      {"through a method", bins + "  print stock::central.first().ro^w;\n}\n", row, "row"},
      {"in an argument", bins + "  print(1, stock::central.ro^w);\n}\n", row, "row"},
      {"the variable itself",
       "class Bin {\n  var row = 0;\n}\nmodule stock {\n  var [[central]] = new Bin();\n}\n"
       "function go() {\n  print stock::cent^ral.row;\n}\n",
       "@member\n\n```orvane\nvar stock::central: Bin\n```", "central"},
      {"its module's own class, beside a class of that name outside",
       "class Bin {\n  var row = 1;\n}\nmodule stock {\n  class Bin {\n    var [[row]] = 0;\n  }\n"
       "  var central = new Bin();\n}\nfunction go() {\n  print stock::central.ro^w;\n}\n",
       "@member\n\n```orvane\nvar stock::Bin.row\n```", "row"},
      {"the variable itself, of its module's own class",
       "module stock {\n  class Bin {\n    var row = 0;\n  }\n  var [[central]] = new Bin();\n}\n"
       "function go() {\n  print stock::cent^ral.row;\n}\n",
       "@member\n\n```orvane\nvar stock::central: stock::Bin\n```", "central"},
  };
  for (const Agreed& c : cases) ExpectAgreement(c);

  // A member the variable's class lacks is found nowhere, least of all at
  // the module's name.
  for (const char* chain :
       {"stock::central.nothi^ng", "stock::central.nothing.ro^w", "stock::nobody.ro^w"}) {
    SCOPED_TRACE(chain);
    Answers a = At(bins + "  print " + chain + ";\n}\n");
    EXPECT_EQ(a.card, "(none)");
    EXPECT_EQ(a.places, "");
  }
}

// A method that ends in «return this;» returns its own class: its card says
// so, and a chain goes on after a call of it.
TEST_F(MemberReceiverTest, AMethodThatReturnsThis) {
  const std::string item =
      "class Item {\n  var [[quantity]] = 0;\n  function restock(n) {\n    quantity += n;\n"
      "    return this;\n  }\n}\nclass House {\n  function find(name) { return new Item(); }\n}\n"
      "function go() {\n  var house = new House();\n";
  const std::string quantity = "@member\n\n```orvane\nvar Item.quantity\n```";
  const Agreed cases[] = {
      {"after a call of it", item + "  print house.find(\"x\").restock(2).quan^tity;\n}\n",
       quantity, "quantity"},
      {"after two calls of it",
       item + "  print house.find(\"x\").restock(2).restock(1).quan^tity;\n}\n", quantity,
       "quantity"},
      {"of a variable given its result",
       item + "  var i = house.find(\"x\").restock(2);\n  print i.quan^tity;\n}\n", quantity,
       "quantity"},
  };
  for (const Agreed& c : cases) ExpectAgreement(c);
  EXPECT_EQ(At(item + "  house.find(\"x\").resto^ck(2);\n}\n").card,
            "@member\n\n```orvane\nfunction Item.restock(n): Item\n```");
  EXPECT_EQ(At("module depot {\n  class Crate {\n    function open() { return this; }\n  }\n"
               "  function make() { return new Crate(); }\n}\nfunction go() {\n"
               "  depot::make().op^en();\n}\n")
                .card,
            "@member\n\n```orvane\nfunction depot::Crate.open(): depot::Crate\n```");
}

// What the reading cannot type answers nothing in any of the three.
TEST_F(MemberReceiverTest, WhatCannotBeTypedIsNothingToAllThree) {
  const std::string engine =
      "class Engine {\n  var power = 1;\n}\nclass Train {\n  var engine = new Engine();\n}\n";
  const char* cases[] = {
      "var a = new Array();\nfunction go() {\n  print a[0].po^wer;\n}\n",
      "function go() {\n  var t = new Train();\n  print (t.engine).po^wer;\n}\n",
      // A call is typed by its function's name: no script here declares a
      // get, and the built-in container's element has no class.
      "function go() {\n  var l = new List();\n  l.add(new Engine());\n  print "
      "l.get(0).po^wer;\n}\n",
      // What follows an index, however many names follow it.
      "class Depot {\n  var b = new Train();\n}\nvar a = new Array();\nfunction go() {\n  print "
      "a[0].b.eng^ine;\n}\n",
      "function go() {\n  var t = new Train();\n  print (t).engine.po^wer;\n}\n",
      "function go() {\n  print nobody().po^wer;\n}\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Answers a = At(engine + text);
    EXPECT_EQ(a.card, "(none)");
    EXPECT_EQ(a.places, "");
    EXPECT_FALSE(a.listed);
    EXPECT_TRUE(a.labels.empty());
  }
}

// A chain of names is followed from its first name: what another class's
// property of the same name holds is not listed, nor found.
TEST_F(MemberReceiverTest, AChainIsFollowedFromItsFirstName) {
  const std::string go =
      "class Engine {\n  var power = 1;\n}\nclass Diesel {\n  var fuel = 2;\n}\n"
      "class Train {\n  var engine = new Engine();\n}\nclass Car {\n  var engine = new "
      "Diesel();\n}\nfunction go() {\n  var t = new Train();\n";
  EXPECT_EQ(At(go + "  t.engine.^\n}\n").labels, std::vector<std::string>{"power"});
  Answers fuel = At(go + "  print t.engine.fu^el;\n}\n");
  EXPECT_EQ(fuel.card, "(none)");
  EXPECT_EQ(fuel.places, "");
  EXPECT_EQ(fuel.labels, std::vector<std::string>{"power"});
}

// Two modules each declare open(), returning classes of their own: a call
// written with its module takes its result from that module's function.
TEST_F(MemberReceiverTest, AModuleFunctionsResultComesFromThatModule) {
  const std::string modules =
      "module clock {\n  class Tick {\n    var minute = 0;\n  }\n  function open() { return new "
      "Tick(); }\n}\n"
      "module timetable {\n  class Halt {\n    var platform = 1;\n  }\n  function open(n) { "
      "return new Halt(); }\n}\n";
  const std::string go =
      "function go() {\n  var h = timetable::open(\"P\");\n  var tick = clock::open();\n";
  struct Case {
    const char* what;
    std::string text;
    const char* card;
  } hovers[] = {
      {"the variable given timetable::open", modules + go + "  print ^h;\n}\n",
       "@local\n\n```orvane\nvar h: timetable::Halt\n```"},
      {"the variable given clock::open", modules + go + "  print ti^ck;\n}\n",
       "@local\n\n```orvane\nvar tick: clock::Tick\n```"},
      {"the function itself", modules + go + "  timetable::op^en(1);\n}\n",
       "@member\n\n```orvane\nfunction timetable::open(n): timetable::Halt\n```"},
      {"its result's member", modules + go + "  print timetable::open(1).plat^form;\n}\n",
       "@member\n\n```orvane\nvar timetable::Halt.platform\n```"},
      {"a member of a variable given both modules' open()",
       modules + go +
           "  var x = clock::open();\n  x = timetable::open(1);\n  print x.plat^form;\n}\n",
       "@member\n\n```orvane\nvar timetable::Halt.platform\n```"},
  };
  for (const Case& c : hovers) EXPECT_EQ(At(c.text).card, c.card) << c.what;

  struct List {
    const char* what;
    std::string text;
    std::vector<std::string> labels;
  } lists[] = {
      {"after h.", modules + go + "  h.^\n}\n", {"platform"}},
      {"after tick.", modules + go + "  tick.^\n}\n", {"minute"}},
      {"after the call itself", modules + go + "  timetable::open(1).^\n}\n", {"platform"}},
      {"after a variable given both modules' open()",
       modules + go + "  var x = clock::open();\n  x = timetable::open(1);\n  x.^\n}\n",
       {"minute", "platform"}},
  };
  for (const List& l : lists) EXPECT_EQ(At(l.text).labels, l.labels) << l.what;

  // A name called without its module keeps every function of that name.
  EXPECT_EQ(At(modules + "function go() {\n  var any = open();\n  any.^\n}\n").labels,
            (std::vector<std::string>{"minute", "platform"}));
}

}  // namespace
