// Completion: the list that the text left of the cursor asks for (members
// after ".", module members after "::", classes after "new ", library paths
// after "import ", names in scope elsewhere), over documents written with a
// cursor mark, and the two handlers' answers on the wire.
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "Annotated.h"
#include "CatalogTable.h"
#include "CompletionDump.h"
#include "Json.h"
#include "Restore.h"
#include "SavedWorkSpace.h"
#include "WithLineEnds.h"
#include "WorkSpaceFixture.h"
#include "textDocumentHandle.h"

namespace {

// A small catalog of its own, in the catalog's table form, under names the
// shipped catalog does not use.
constexpr CatalogFunc kQxMapMethods[] = {
    {"get", "key", "", "", "The value of a key.", "m.get(k)"},
    {"put", "key, value", "", "", "Stores a value.", "m.put(k, v)"},
};
// Two rows, so the class has two entries after "new": "new QxMap()" and "new QxMap(size)", in this
// order in the expected lists. A row added here changes every expected list that names QxMap's
// forms.
constexpr CatalogCtor kQxMapForms[] = {{"", "An empty map.", "new QxMap()"},
                                       {"size", "A map of a size.", nullptr}};
// Shared by QxHttp, QxNode and ZipFile, so that "Made empty." is the detail in each expected dump
// of their entries.
constexpr CatalogCtor kOneForm[] = {{"", "Made empty.", nullptr}};
// The catalog's Foo has this one method, under a name the script class Foo lacks. Where
// "fromCatalog()" ends a member list, the catalog class of the same name was joined to the script
// class.
constexpr CatalogFunc kFooMethods[] = {{"fromCatalog", "", "", "", "", ""}};
// The rows with true are the ones offered after "new". QxNode has a constructor form and also
// starts with "Q", yet stays out of the expected lists because its flag is false. Keep QxHttp
// second: the handler test takes it as kTestClasses[1].
constexpr CatalogClass kTestClasses[] = {
    {"QxMap", true, "", kQxMapForms, kQxMapMethods},
    {"QxHttp", true, "lib/qxhttp", kOneForm, {}},
    {"QxNode", false, "", kOneForm, {}},
    {"Foo", false, "", {}, kFooMethods},
};
constexpr CatalogFunc kQzFuncs[] = {{"open", "path", "", "", "Opens an archive.", ""}};
constexpr CatalogModule kQz = {"qz", "Archives.", "", kQzFuncs};
// The last field ties the class to module qz, which makes its key "qz::ZipFile"; the import path
// is what the added edit "import lib/qz" is built from. It reuses QxMap's methods, since no test
// here asks for its members.
constexpr CatalogClass kQzFile = {"ZipFile", true, "lib/qz", kOneForm, kQxMapMethods, "qz"};

// The trigger kinds of the Language Server Protocol: 1 is a request by hand or by typing, 2 a
// trigger character. Kind 3, the re-trigger of an incomplete list, is written as a plain number in
// the tests.
const int kInvoked = 1;
const int kCharacter = 2;

// One completion: the document with its cursor, other documents opened
// before it, and the labels expected in order (joined by " | ").
struct Case {
  const char* what;
  const char* source;
  // Kept apart from the labels because an empty list can come with either value: "x = new Zz" is
  // answered with true and no items, "nothing." with false and no items.
  bool found;
  // The order counts as much as the names: the whole joined text is compared, so an item that
  // moves fails the case as surely as one that is absent.
  const char* labels;
  // Pointers, not copies: a case built from a local string's c_str() needs that string alive until
  // Run returns. The default lets a case with a single document leave the field out.
  std::vector<const char*> others = {};  // opened as b.ov, c.ov, ... before a.ov
};

// Runs completion directly on a workspace, without the wire. The type queries go through one
// registered workspace pointer shared by the whole program, so the fixture swaps in its own for
// the length of a test and puts the former one back. Tests either give a table to Run, which
// starts each case in a new workspace, or call Complete, which keeps the workspace between calls.
class CompletionTest : public WorkSpaceTest {
 protected:
  void SetUp() override {
    WorkSpaceTest::SetUp();
    // Read before Fresh registers the test's own workspace; the other way round, TearDown would
    // put back a pointer to a workspace that belongs to this fixture.
    m_savedQuery = RegisteredWorkSpaceQuery();
    Fresh();
  }
  void TearDown() override {
    // Done before the base class takes its part down, so that the program-wide pointer no longer
    // names this test's workspace when that workspace goes.
    RegisterWorkSpaceQuery(m_savedQuery);
    WorkSpaceTest::TearDown();
  }

  // A new workspace that answers the type queries and knows the test catalog.
  void Fresh() {
    // From the second call on, the workspace dropped here is the one still registered. The
    // registration has to follow at once, before anything that might ask a type query.
    ws.reset(new OVWorkSpace());
    RegisterWorkSpaceQuery(ws.get());
    ws->m_normalClass.AddCatalogClasses(kTestClasses);
    // The module is made, given its class and then stored, in that order, so that it goes into the
    // workspace already holding ZipFile.
    ModuleStruct* qz = ws->m_normalModule.NewModule(kQz);
    ws->m_normalModule.AddModuleClass(qz, kQzFile);
    ws->m_normalModule.StoreModule(qz);
  }

  // What one request gave: the returned flag and the items are kept separately, since the tests
  // expect a true flag with an empty list in some cases.
  struct Answer {
    bool found = false;
    std::vector<CompletionItem> items;
    // The separator is put in front of a label once there is text before it, so two items give "a
    // | b" and an empty list gives "", the value that the cases without items expect.
    std::string Labels() const {
      std::string text;
      for (const CompletionItem& item : items) text += (text.empty() ? "" : " | ") + item.label;
      return text;
    }
  };

  // Opens `source` (its "^" the cursor) as `rel` and asks at the cursor.
  Answer Complete(const std::string& source, int triggerKind, const std::string& rel = "a.ov") {
    Annotated a(source);
    // A second Complete in the same workspace opens the same name again with new text. Tests with
    // several calls rely on the answer coming from the newest text.
    Open(rel, a.text);
    Position position;
    position.line = a.cursor.line;
    // The protocol counts columns in UTF-16 units, so the cursor's utf16 column is sent, not its
    // byte or character count. The two differ as soon as a character outside ASCII stands left of
    // the cursor.
    position.character = a.cursor.utf16;
    CompletionContext context;
    context.triggerKind = triggerKind;
    Answer answer;
    answer.found = ws->OnTextDocumentCompletion(Uri(rel), position, context, answer.items);
    return answer;
  }

  // Each case in a fresh workspace.
  void Run(int triggerKind, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Without a new workspace the classes and names of an earlier case would still be in scope
      // and could turn up in the next case's list.
      Fresh();
      // An array rather than a pointer to a literal, because its first letter is advanced for each
      // further document: "b.ov", then "c.ov". The name "a.ov" stays free for the document that
      // Complete opens.
      char name[] = "b.ov";
      for (const char* other : c.others) {
        Open(name, other);
        ++name[0];
      }
      Answer answer = Complete(c.source, triggerKind);
      // EXPECT rather than ASSERT: a failing case still has its labels compared, and the cases
      // after it still run, each named by its trace.
      EXPECT_EQ(answer.found, c.found);
      EXPECT_EQ(answer.Labels(), c.labels);
    }
  }

 private:
  // Borrowed, not owned: it is handed back in TearDown and not deleted here.
  IWorkSpaceQuery* m_savedQuery = nullptr;
};

// The classes the member cases share: Foo extends Bar, each with public and
// private members; the test catalog has a class Foo too.
const std::string kFooBar =
    "class Bar {\n"
    "    function barM() {}\n"
    "    var barP;\n"
    "private:\n"
    "    function barHidden() {}\n"
    "}\n"
    "class Foo extends Bar {\n"
    "    function fooM(a) {}\n"
    "private:\n"
    "    var secret;\n";

// In the expected lists the functions of a class come before its variables, and the class itself
// before its base. Inside Foo that gives "fooM(a) | g() | secret", then Bar's "barM() |
// barHidden() | barP", then the catalog's "fromCatalog()".
TEST_F(CompletionTest, MembersAfterADot) {
  // kFooBar stops inside Foo's private part with the class still open, so each document built from
  // it has to add the closing brace itself.
  const std::string foo = kFooBar + "}\n";
  // g lands after "private:" and is therefore private too. That it is listed along with "secret"
  // shows that the cursor's own class decides what is visible.
  const std::string insideFoo = kFooBar +
                                "    function g() {\n"
                                "        var obj = new Foo();\n"
                                "        obj.^\n"
                                "    }\n"
                                "}\n";
  const std::string outside = foo + "function f() {\n    var obj = new Foo();\n    obj.^\n}\n";
  // The same place in the class as the case before, but with "this" in place of a variable. The
  // expected list ends with barP: the catalog class that shares Foo's name adds nothing here.
  const std::string thisInFoo = kFooBar + "    function g() { this.^ }\n}\n";
  Run(kCharacter,
      {
          {"public members of the class, of its base, then of the catalog class of that name",
           outside.c_str(), true, "fooM(a) | barM() | barP | fromCatalog()"},
          {"inside the class itself private members too, of its bases as well", insideFoo.c_str(),
           true, "fooM(a) | g() | secret | barM() | barHidden() | barP | fromCatalog()"},
          {"inside a module's class itself, its private members too",
           "module pricing {\n    class Quote {\n        var net;\n        function g() {\n"
           "            var other = new Quote();\n            other.^\n        }\n    private:\n"
           "        var secret;\n    }\n}\n",
           true, "g() | net | secret"},
          {"inside a module, two functions called alike that give its class: each member once",
           "module pricing {\n    class Quote {\n        var net;\n    }\n"
           "    function make() { return new Quote(); }\n    function f() {\n"
           "        var m = make();\n        m.^\n    }\n}\n"
           "function make() { return new Quote(); }\n",
           true, "net"},
          {"a base named inside a module is the module's class",
           "class Quote {\n    var gross;\n}\nmodule pricing {\n    class Quote {\n"
           "        var net;\n    }\n    class Special extends Quote {\n        function g() {}\n"
           "    }\n    function f() {\n        var s = new Special();\n        s.^\n    }\n}\n",
           true, "g() | net"},
          {"this: every member of the class of the line and of its bases", thisInFoo.c_str(), true,
           "fooM(a) | g() | secret | barM() | barHidden() | barP"},
          {"this outside a class", "function f() {\n    this.^\n}\n", false, ""},
          {"a variable whose class is inferred in another document",
           "var s = make();\ns.^\n",
           true,
           "area()",
           {"class Shape {\n    function area() {}\n}\nfunction make() { return new Shape(); }\n"}},
          {"the result of a module's function that makes its module's class",
           "var a = bank::open();\na.^\n",
           true,
           "deposit(n) | balance",
           {"module bank {\n    function open() { return new Account(); }\n    class Account {\n"
            "        var balance;\n        function deposit(n) {}\n    }\n}\n"}},
          {"a cycle of base classes lists each class once",
           "class A extends B {\n    function a() {}\n}\nclass B extends A {\n"
           "    function b() {}\n}\nvar x = new A();\nx.^\n",
           true, "a() | b()"},
          {"this in a cycle of base classes",
           "class A extends B {\n    function a() { this.^ }\n}\nclass B extends A {\n"
           "    function b() {}\n}\n",
           true, "a() | b()"},
          {"a class that extends itself", "class A extends A {\n    function a() { this.^ }\n}\n",
           true, "a()"},
          {"the members of a call's result",
           "function make(n) { return new QxMap(); }\nmake(1).^\n", true,
           "get(key) | put(key,value)"},
          {"the last name of a chain", "var a = new QxMap();\nvar z = a.b.^\n", false, ""},
          {"a name that nothing declares or infers", "nothing.^\n", false, ""},
          {"a dot that is not typed after a name", "x = 1.^\n", false, ""},
      });
}

TEST_F(CompletionTest, ModuleMembersAfterTwoColons) {
  // K has a constructor and L has none, which gives both kinds of class entry: "new m::K(x)" takes
  // the constructor's parameter, and "new m::L()" has empty parentheses.
  const std::string module =
      "module m {\n"
      "    var v;\n"
      "    const C = 1;\n"
      "    function f(a) {}\n"
      "    class K {\n"
      "        function K(x) {}\n"
      "    }\n"
      "    class L {\n"
      "        var w;\n"
      "    }\n"
      "}\n";
  const std::string scriptModule = module + "x = m::^\n";
  // The expected "top | f(a) | run()" takes the function f out of module m but leaves out its v
  // and C: with nothing before the colons, a module gives its functions and not its variables or
  // constants.
  const std::string bare = module + "var top = 1;\nfunction run() {}\nx = ::^\n";
  Run(kCharacter,
      {
          {"a script module: variables, constants, functions, then its classes' new entries",
           scriptModule.c_str(), true, "v | C | f(a) | new m::K(x) | new m::L()"},
          {"a script module declared in another document",
           "x = m::^\n",
           true,
           "v | C | f(a) | new m::K(x) | new m::L()",
           {module.c_str()}},
          {"a built-in module: its functions and creatable classes", "x = qz::^\n", true,
           "open(path) | new qz::ZipFile()"},
          {"a script module of a built-in module's name comes first",
           "module qz {\n    var mine;\n}\nx = qz::^\n", true,
           "mine | open(path) | new qz::ZipFile()"},
          {"nothing before the colons: the globals, module functions by their short name",
           bare.c_str(), true, "top | f(a) | run()"},
          {"an unknown module", "x = nowhere::^\n", false, ""},
          {"a single colon", "x = a ? b :^\n", false, ""},
      });
}

TEST_F(CompletionTest, ABuiltInModuleClassInsertsItsShortNameWithItsImportEdit) {
  Answer answer = Complete("import lib/other;\nx = qz::^\n", kCharacter);
  ASSERT_TRUE(answer.found);
  EXPECT_EQ(DumpItems(answer.items),
            "3 open(path) => open(${1:path}) detail=Opens an archive.\n"
            "7 new qz::ZipFile() => ZipFile() detail=Made empty. deprecated\n"
            "  + 1:0-1:0 import lib/qz\\n\n");
}

TEST_F(CompletionTest, ClassesAfterNew) {
  // The class list answers for one to three characters typed after "new", and "m::" counts as
  // three. With four, as in "QxMa", the names in scope are searched instead, which is why QxMapper
  // is declared there. Built-in classes come by key, not in table order: QxHttp before QxMap, then
  // qz::ZipFile.
  Run(kInvoked,
      {
          {"one letter: the creatable built-in classes by key, case ignored, then the script "
           "classes",
           "class Qs {}\nclass Other {}\nx = new Q^\n", true,
           "new QxHttp() | new QxMap() | new QxMap(size) | new qz::ZipFile() | new Qs()"},
          {"two letters", "x = new Qx^\n", true, "new QxHttp() | new QxMap() | new QxMap(size)"},
          {"three letters", "x = new QxM^\n", true, "new QxMap() | new QxMap(size)"},
          {"case is ignored", "x = new qxh^\n", true, "new QxHttp()"},
          {"a module class matches by its qualified key",
           "module m {\n    class Box {}\n}\nx = new m::^\n", true, "new m::Box()"},
          {"a script module's class outside its module: written with its module",
           "module pricing {\n    class Quote {}\n}\nclass Price {}\nx = new pri^\n", true,
           "new Price() | new pricing::Quote()"},
          {"inside its module: matched by its short name, labelled with its module",
           "module pricing {\n    class Quote {}\n    function f() {\n        x = new Qu^\n    "
           "}\n}\n",
           true, "new pricing::Quote()"},
          {"inside its module its own class hides the one of that name outside it",
           "module pricing {\n    class Quote {}\n    function f() {\n        x = new Qu^\n    "
           "}\n}\nclass Quote {}\nclass Quota {}\n",
           true, "new Quota() | new pricing::Quote()"},
          {"inside its module its qualified name is not what is typed",
           "module pricing {\n    class Quote {}\n    function f() {\n        x = new pri^\n    "
           "}\n}\n",
           true, ""},
          {"nothing matches: still a list", "x = new Zz^\n", true, ""},
          {"four letters fall through to the names in scope", "var QxMapper = 1;\nx = new QxMa^\n",
           true, "QxMapper"},
          {"nothing typed after new falls through too", "x = new ^\n", false, ""},
          {"new at the start of the line, its window shorter than five", "new ^", false, ""},
      });
}

TEST_F(CompletionTest, AnImportedScriptClassAfterNew) {
  // Written to disk and not opened in the workspace, so the class can reach the list only through
  // the "import b;" of the open document.
  dir.Write("b.ov", "class Imported {\n    function Imported(a) {}\n}\n");
  Answer answer = Complete("import b;\nx = new Im^\n", kInvoked);
  EXPECT_TRUE(answer.found);
  EXPECT_EQ(DumpItems(answer.items), "7 new Imported(a) => Imported(${1:a}) deprecated\n");

  // A class of a module of the imported file, written with its module.
  dir.Write("c.ov",
            "module pricing {\n    class Quote {\n        function Quote(n) {}\n    }\n}\n");
  answer = Complete("import c;\nx = new pri^\n", kInvoked);
  // The cursor is outside the module, so "pri" is matched against "pricing::Quote", and the text
  // inserted carries the module as well. The constructor's parameter n becomes the snippet's first
  // stop.
  EXPECT_EQ(DumpItems(answer.items),
            "7 new pricing::Quote(n) => pricing::Quote(${1:n}) deprecated\n");
}

TEST_F(CompletionTest, ABuiltInClassAfterNewBringsTheImportItNeeds) {
  struct {
    const char* source;
    const char* want;
  } cases[] = {
      {"import lib/a;\nimport lib/b;\nx = new QxH^\n",
       "7 new QxHttp() => QxHttp() detail=Made empty. deprecated\n"
       "  + 2:0-2:0 import lib/qxhttp\\n\n"},
      {"x = new QxH^\n",
       "7 new QxHttp() => QxHttp() detail=Made empty. deprecated\n"
       "  + 0:0-0:0 import lib/qxhttp\\n\n"},
      {"import lib/qxhttp;\nx = new QxH^\n",
       "7 new QxHttp() => QxHttp() detail=Made empty. deprecated\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(DumpItems(Complete(c.source, kInvoked).items), c.want);
  }
}

TEST_F(CompletionTest, LibraryPathsAfterImport) {
  // Set by hand, so that the lists do not depend on what is installed. The paths are not in sorted
  // order ("lib/a$b" would sort before "lib/alpha"), and the expected items keep the order given
  // here.
  ws->m_importDir.m_libs = {"lib/alpha", "lib/a$b", "lib/net/ftp"};
  ws->m_importDir.m_extLibs = {"OVSocket.code"};
  // Each item replaces the path typed so far: a client that replaces only
  // the word after the last "/" would write «lib/» twice.
  struct {
    const char* source;
    bool found;
    // A "=" line is the edit that replaces typed text. "import " fills columns 0 to 6, so the
    // range starts at 7 and ends at the cursor: 0:7-0:9 for "li". The "$" is escaped as "\$"
    // because a bare one would begin a placeholder in a snippet.
    const char* want;
  } cases[] = {
      {"import li^", true,
       "19 lib/alpha => lib/alpha deprecated\n  = 0:7-0:9 lib/alpha\n"
       "19 lib/a$b => lib/a\\$b deprecated\n  = 0:7-0:9 lib/a\\$b\n"
       "19 lib/net/ftp => lib/net/ftp deprecated\n  = 0:7-0:9 lib/net/ftp\n"},
      {"import lib/a^", true,
       "19 lib/alpha => lib/alpha deprecated\n  = 0:7-0:12 lib/alpha\n"
       "19 lib/a$b => lib/a\\$b deprecated\n  = 0:7-0:12 lib/a\\$b\n"},
      {"import lib/^", true,
       "19 lib/alpha => lib/alpha deprecated\n  = 0:7-0:11 lib/alpha\n"
       "19 lib/a$b => lib/a\\$b deprecated\n  = 0:7-0:11 lib/a\\$b\n"
       "19 lib/net/ftp => lib/net/ftp deprecated\n  = 0:7-0:11 lib/net/ftp\n"},
      {"import OV^", true,
       "19 OVSocket.code => OVSocket.code deprecated\n  = 0:7-0:9 OVSocket.code\n"},
      // The range counts UTF-16 units: «😀» is two of them.
      {"var s = \"\xf0\x9f\x98\x80\";\n/*\xf0\x9f\x98\x80*/import OV^", true,
       "19 OVSocket.code => OVSocket.code deprecated\n  = 1:13-1:15 OVSocket.code\n"},
      {"import zz^", true, ""},
      // Six characters typed: no library list, and the word "al" names nothing.
      {"import lib/al^", false, ""},
      {"import ^", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Answer answer = Complete(c.source, kInvoked);
    // Two rows expect no items but differ in the flag: "zz" is short enough for the library list
    // and is answered with an empty one, while "lib/al" at six characters gets no list at all.
    EXPECT_EQ(answer.found, c.found);
    EXPECT_EQ(DumpItems(answer.items), c.want);
  }
}

TEST_F(CompletionTest, NamesInScope) {
  // Nearly every name starts with "t", so the order of the scopes shows: the method's tempo and
  // tmp, the class's tune and tally, then the document's. TOP matches the small "t", so case is
  // ignored. The module is offered as tm, but its function tf is not.
  const std::string method =
      "var total = 1;\n"
      "const TOP = 2;\n"
      "function tick() {}\n"
      "module tm {\n"
      "    function tf() {}\n"
      "}\n"
      "class Counter {\n"
      "    var tally;\n"
      "    function tune(tempo) {\n"
      "        var tmp;\n"
      "        t^\n"
      "    }\n"
      "}\n";
  const std::string inModuleClass =
      "module m {\n"
      "    class C {\n"
      "        var k1;\n"
      "        function run(k2) {\n"
      "            k^\n"
      "        }\n"
      "    }\n"
      "}\n";
  // The limit on the typed word is five bytes. "abcde" still finds abcdef, and "abcdef" finds
  // nothing though abcdefg is declared. Three "é" are three characters but six bytes in UTF-8, so
  // they are over the limit too.
  Run(kInvoked,
      {
          {"in a method: its locals, the class's members, the document's names", method.c_str(),
           true, "tempo | tmp | tune(tempo) | tally | TOP | total | tick() | tm"},
          {"in a class of a module the method's locals and the class's members come twice",
           inModuleClass.c_str(), true, "k2 | k1 | k2 | k1"},
          {"in a function of a module its locals come twice",
           "module m {\n    var mv;\n    function f(mp) {\n        m^\n    }\n}\n", true,
           "mp | mv | mp | m"},
          {"a name with a dollar", "var a$b = 1;\na^\n", true, "a$b"},
          {"a typed word of five bytes", "var abcdef = 1;\nabcde^\n", true, "abcdef"},
          {"a typed word longer than five bytes", "var abcdefg = 1;\nabcdef^\n", false, ""},
          {"bytes count, not characters",
           "var \xc3\xa9\xc3\xa9\xc3\xa9x = 1;\n\xc3\xa9\xc3\xa9\xc3\xa9^\n", false, ""},
          {"nothing typed", "var a = 1;\n^\n", false, ""},
          {"nothing matches", "var a = 1;\nzz^\n", false, ""},
          {"built-in global functions are never offered", "pri^\n", false, ""},
      });
}

TEST_F(CompletionTest, TheDocumentsNamesAsItems) {
  // A name is inserted as written; a module's item gathers the texts of all
  // its declarations.
  Answer answer = Complete(
      "// First part.\nmodule mo {\n}\nmodule mo {\n}\n// Last part.\nmodule mo {\n}\n"
      "const m$ = 1;\nvar m$b = 2;\nm^\n",
      kInvoked);
  EXPECT_TRUE(answer.found);
  // The kinds are 21 for a constant, 6 for a variable and 9 for a module. The three declarations
  // of mo give one item; the middle one has no comment and adds no line to the detail. The label
  // keeps "m$" as it is, and only the inserted text has the "$" escaped.
  EXPECT_EQ(DumpItems(answer.items),
            "21 m$ => m\\$\n"
            "6 m$b => m\\$b\n"
            "9 mo => mo detail= First part.\n Last part.\n");
}

TEST_F(CompletionTest, DocumentationLinesAreThoseOfAnLfText) {
  // A block comment over lines documents the function after it; in a CR LF
  // document its lines are split as in an LF one.
  for (const char* lineBreak : {"\n", "\r\n"}) {
    // The second character tells the two apart: for "\n" it is the closing zero, for "\r\n" it is
    // the line feed.
    SCOPED_TRACE(lineBreak[1] ? "CR LF" : "LF");
    Answer answer = Complete(
        WithLineEnds("/* first\n   second */\nfunction gee() {}\n\nge^\n", lineBreak), kInvoked);
    // The same text is expected for both line ends: a "\r" left at the end of " first" would make
    // the CR LF round fail. The second line keeps its three leading spaces.
    EXPECT_EQ(DumpItems(answer.items), "3 gee() => gee() detail= first\n   second \n");
  }
}

TEST_F(CompletionTest, AnImportsNamesComeAfterTheDocumentsOwn) {
  // b.ov imports c.ov in turn, so v3 would show up in the list if imports were followed further
  // than one step.
  dir.Write("b.ov", "var v2;\nfunction vf() {}\nimport c;\n");
  dir.Write("c.ov", "var v3;\n");
  Answer answer = Complete("import b;\nvar v1;\nv^\n", kInvoked);
  EXPECT_TRUE(answer.found);
  // Only the direct imports are asked: nothing of c.ov.
  EXPECT_EQ(answer.Labels(), "v1 | v2 | vf()");
  EXPECT_EQ(DumpItems(answer.items), "6 v1 => v1\n6 v2 => v2\n3 vf() => vf()\n");
}

TEST_F(CompletionTest, TheCursorIsCountedInUtf16Units) {
  // «😀» is two UTF-16 units and one character: the word before the cursor
  // is «to» only if the server converts the client's column.
  Answer answer = Complete("var total = 1;\nx = \"\xf0\x9f\x98\x80\"; to^\n", kInvoked);
  EXPECT_TRUE(answer.found);
  EXPECT_EQ(answer.Labels(), "total");
  // Two emoji widen the gap to two columns: the cursor is at 23 in UTF-16 units and at 21 in
  // characters. This line goes through the class list after "new", so that path needs the
  // converted column as well.
  answer = Complete("var total = 1;\nx = \"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\"; x = new QxM^\n",
                    kInvoked);
  EXPECT_EQ(answer.Labels(), "new QxMap() | new QxMap(size)");
}

TEST_F(CompletionTest, TriggerKinds) {
  const char* source = "var total = 1;\nto^\n";
  // Kind 3 finds "total" just as an invoked request does. The same source under kinds 0 and 4
  // finds nothing, so the kind itself is checked and unknown values are not treated as typing.
  Run(3, {{"a re-trigger of an incomplete list is typed completion", source, true, "total"}});
  Run(0, {{"no kind", source, false, ""}});
  Run(4, {{"an unknown kind", source, false, ""}});
  Run(kCharacter, {{"a trigger character that is neither . nor ::", source, false, ""}});
  Position position;
  CompletionContext context;
  context.triggerKind = kInvoked;
  std::vector<CompletionItem> items;
  // "none.ov" is not opened in this test; a request for a document the workspace does not know
  // answers false.
  EXPECT_FALSE(ws->OnTextDocumentCompletion(Uri("none.ov"), position, context, items));
}

TEST_F(CompletionTest, AskedForRightAfterADotOrTwoColonsAsTheTriggerCharacterWould) {
  const std::string foo = kFooBar + "}\n";
  const std::string member = foo + "function f() {\n    var obj = new Foo();\n    obj.^\n}\n";
  const std::string call = "function make(n) { return new QxMap(); }\nmake(1).^\n";
  // The variable v tells the two possible answers apart: a list of classes after "new" would hold
  // Box alone, while the members of module m hold v as well.
  const std::string module = "module m {\n    var v;\n    class Box {}\n}\nx = new m::^\n";
  struct {
    const char* what;
    std::string source;
    const char* labels;
  } cases[] = {
      {"members of a variable", member, "fooM(a) | barM() | barP | fromCatalog()"},
      {"members of a call's result", call, "get(key) | put(key,value)"},
      {"this", kFooBar + "    function g() { this.^ }\n}\n",
       "fooM(a) | g() | secret | barM() | barHidden() | barP"},
      // The cursor's column counts UTF-16 units: «😀» is two of them.
      {"after a character outside the Basic Multilingual Plane",
       "var q = new QxMap(); var s = \"\xf0\x9f\x98\x80\"; q.^\n", "get(key) | put(key,value)"},
      {"a built-in module", "x = qz::^\n", "open(path) | new qz::ZipFile()"},
      {"a script module, also after new", module, "v | new m::Box()"},
      {"the globals after two colons alone", "var top = 1;\nx = ::^\n", "top"},
      {"a dot after nothing known", "nothing.^\n", ""},
      {"a single colon", "var abc = 1;\nx = a ? b :^\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Answer typed = Complete(c.source, kCharacter);
    // A new workspace for the second request too, so that its answer cannot lean on anything the
    // first request left behind.
    Fresh();
    Answer asked = Complete(c.source, kInvoked);
    EXPECT_EQ(asked.found, typed.found);
    EXPECT_EQ(asked.Labels(), c.labels);
    // Labels alone would not show a difference in the inserted text, the detail or the edits, so
    // the full dumps are compared. As they must be equal, the labels checked above hold for the
    // typed request as well.
    EXPECT_EQ(DumpItems(asked.items), DumpItems(typed.items));
  }
  // A re-trigger of an incomplete list right after a dot lists the members
  // too (as it does within the name that follows).
  Fresh();
  EXPECT_EQ(Complete(member, 3).Labels(), "fooM(a) | barM() | barP | fromCatalog()");
  // Elsewhere an invoked request is typed completion, as before.
  EXPECT_EQ(Complete("var total = 1;\nx = to^\n", kInvoked).Labels(), "total");
}

// An account, a function of it, and one that makes a built-in map: the
// objects of the member cases below.
const std::string kAccount =
    "class Account {\n"
    "    var balance;\n"
    "    function deposit(amount) {}\n"
    "}\n"
    "function money(a) { return a; }\n"
    "function make(n) { return new QxMap(); }\n"
    "var acc = new Account();\n";

TEST_F(CompletionTest, MembersOfAnObjectInsideParentheses) {
  // A "(" still open before the "." opens an argument list or a
  // parenthesised expression: the object is what follows it.  Only a "("
  // closed before the "." makes a call's result.
  const char* account = "deposit(amount) | balance";
  const char* map = "get(key) | put(key,value)";
  // The parentheses are left open on purpose, as they are while the user types. In
  // "money(make(1)." the outer one is open and the inner one closed, so the object is the result
  // of make, a QxMap, and the call of money plays no part.
  struct {
    const char* line;
    const char* labels;
  } cases[] = {
      {"if (acc.^", account},    {"print(acc.^", account},
      {"money(acc.^", account},  {"var z = (acc.^", account},
      {"money((acc.^", account}, {"money(1, acc.^", account},
      {"acc.^", account},        {"make(1).^", map},
      {"money(make(1).^", map},  {"print(acc, make(1).^", map},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (int kind : {kCharacter, kInvoked}) {
      Fresh();
      Answer answer = Complete(kAccount + c.line + "\n", kind);
      // The flag is derived from the row: true when the expected labels are not empty. The kind is
      // streamed because the trace names the line but not which of the two requests failed.
      EXPECT_EQ(answer.found, *c.labels != 0) << kind;
      EXPECT_EQ(answer.Labels(), c.labels) << kind;
    }
  }
}

TEST_F(CompletionTest, WithinANameAfterADotOrTwoColonsTheMembersAsAtThatDotOrColons) {
  // Asked for by hand, re-triggered, or without a context in the handler,
  // with part of the name typed (the cursor after it or inside it): the
  // list typing the "." or "::" gives; the client filters by what was typed.
  const std::string module = "module bank {\n    function repeat(piece, times) {}\n}\n";
  // Stops right after "this." with the method and the class still open, so that the row can add
  // the partly typed name, or nothing, before the closing braces.
  const std::string self =
      "class Account {\n    var balance;\n    function deposit(amount) {\n        this.";
  // Each row holds the same document twice, with and without the typed part of the name. The
  // answer for the second is the reference that the first has to equal, even where no member fits,
  // as for "acc.zz".
  struct {
    const char* what;
    std::string typed;    // the name partly typed, "^" the cursor
    std::string trigger;  // the same line right after the "." or "::"
    const char* labels;
  } cases[] = {
      {"a variable's members", kAccount + "acc.de^\n", kAccount + "acc.^\n",
       "deposit(amount) | balance"},
      {"the cursor inside the name", kAccount + "acc.de^posit\n", kAccount + "acc.^\n",
       "deposit(amount) | balance"},
      {"a name that matches no member", kAccount + "acc.zz^\n", kAccount + "acc.^\n",
       "deposit(amount) | balance"},
      {"inside parentheses", kAccount + "print(acc.b^\n", kAccount + "print(acc.^\n",
       "deposit(amount) | balance"},
      {"a call's result", kAccount + "make(1).p^\n", kAccount + "make(1).^\n",
       "get(key) | put(key,value)"},
      {"this", self + "ba^\n    }\n}\n", self + "^\n    }\n}\n", "deposit(amount) | balance"},
      {"a built-in module", "var sav = 1;\nx = qz::o^\n", "var sav = 1;\nx = qz::^\n",
       "open(path) | new qz::ZipFile()"},
      {"a script module, by its short names", module + "bank::r^\n", module + "bank::^\n",
       "repeat(piece,times)"},
      {"the globals after two colons alone", "var top = 1;\nx = ::t^\n", "var top = 1;\nx = ::^\n",
       "top"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Asked first, as the reference for both kinds below. Its labels are checked against the row,
    // so two answers that are equal but both wrong would still fail.
    Answer typed = Complete(c.trigger, kCharacter);
    EXPECT_EQ(typed.Labels(), c.labels);
    for (int kind : {kInvoked, 3}) {
      Fresh();
      Answer asked = Complete(c.typed, kind);
      EXPECT_EQ(asked.found, typed.found) << kind;
      EXPECT_EQ(DumpItems(asked.items), DumpItems(typed.items)) << kind;
    }
  }
  // A typed trigger character is still read right left of the cursor only.
  EXPECT_FALSE(Complete(kAccount + "acc.de^\n", kCharacter).found);
}

TEST_F(CompletionTest, ANameAfterOtherPunctuationIsCompletedFromTheNamesInScope) {
  // The other side of the test before: a single colon, an operator or a parenthesis in front of
  // the word must not be read as member access. In "1.5" the dot belongs to a number, so neither
  // members nor names are offered.
  Run(kInvoked, {
                    {"after a single colon", "var abc = 1;\nx = a ? b :ab^\n", true, "abc"},
                    {"after an operator", "var abc = 1;\nx = 2+ab^\n", true, "abc"},
                    {"after a parenthesis", "var abc = 1;\nprint(ab^\n", true, "abc"},
                    {"a number with a fraction", "var abc = 1;\nx = 1.5^\n", false, ""},
                    {"a class after new, not a member", "class Qs {}\nx = new Q^\n", true,
                     "new QxHttp() | new QxMap() | new QxMap(size) | new qz::ZipFile() | new Qs()"},
                });
}

// ---- the handlers on the wire ----------------------------------------------

// The handlers answer from g_WorkSpace; it is as it was after each test.
class CompletionHandlerTest : public ::testing::Test {
 protected:
  // The one answer the handler sent, parsed; a null root when it sent none.
  JsonRoot Answer(IHandle& handler, const std::string& message) {
    std::string sent = m_output.Run(handler, message);
    // A message on the wire is a header, an empty line and the JSON body. The body starts four
    // characters after the find, which is the length of "\r\n\r\n"; without that mark nothing was
    // sent, and the caller gets a null root to test for.
    size_t body = sent.find("\r\n\r\n");
    if (body == std::string::npos) return JsonRoot();
    return Json::CreateJson(sent.c_str() + body + 4);
  }
  std::string Uri(const std::string& rel) { return DocumentUri::FromPath(dir.path() + "/" + rel); }
  // Opens `source` and returns the request "params" for its cursor.
  std::string OpenAt(const std::string& rel, const std::string& source, const char* context) {
    Annotated a(source);
    g_WorkSpace.OnTextDocumentDidOpen(Uri(rel), 1, a.text);
    // A null context leaves the "context" member out altogether instead of sending it as null,
    // which is how a request from a client without context support looks.
    return R"({"textDocument":{"uri":")" + Uri(rel) + R"("},"position":{"line":)" +
           std::to_string(a.cursor.line) + R"(,"character":)" + std::to_string(a.cursor.utf16) +
           "}" + (context ? std::string(",\"context\":") + context : "") + "}";
  }
  static std::string Request(const std::string& method, const std::string& params) {
    // Empty params leave the member out as well. The id is fixed at 4, and the expected answers
    // below contain it literally.
    return R"({"jsonrpc":"2.0","id":4,"method":")" + method + "\"" +
           (params.empty() ? std::string() : ",\"params\":" + params) + "}";
  }
  // A null root gives "", so a handler that sent nothing shows up as a failed comparison rather
  // than as a null pointer followed.
  static std::string Text(JsonRoot& root) { return root.m_pRoot ? Json::CreateString(root) : ""; }

  TempDir dir;
  textDocument::completion completion;
  textDocument::resolve resolve;

 private:
  // Members are destroyed in reverse order, so g_WorkSpace is put back before the temporary
  // directory, declared above, is gone.
  SavedWorkSpace m_saved;
  ServerOutput m_output;
};

TEST_F(CompletionHandlerTest, NothingFoundIsAnIncompleteEmptyList) {
  // With nothing found, the result is an object with "items" and "isIncomplete", whereas a list
  // with items is sent as a bare array. The true flag makes the client ask again as typing goes
  // on, which matters because a later character may bring a match.
  const std::string nothing =
      R"({"result":{"items":[],"isIncomplete":true},"jsonrpc":"2.0","id":4})";
  const std::string unknown =
      R"({"textDocument":{"uri":"file:///nowhere/x.ov"},"position":{"line":0,"character":0}})";
  struct {
    const char* what;
    std::string request;
  } cases[] = {
      {"without params", Request("textDocument/completion", "")},
      {"an unknown document", Request("textDocument/completion", unknown)},
      {"a word too long",
       Request("textDocument/completion", OpenAt("long.ov", "var abcdefg;\nabcdef^\n", nullptr))},
      {"a trigger character before nothing",
       Request("textDocument/completion",
               OpenAt("dot.ov", "x = 1;\nx^\n", R"({"triggerKind":2,"triggerCharacter":"."})"))},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    JsonRoot answer = Answer(completion, c.request);
    EXPECT_EQ(Text(answer), nothing);
  }
}

TEST_F(CompletionHandlerTest, ItemsCarryExactlyTheirMembers) {
  // A client that declared snippet support.
  g_WorkSpace.m_snippetSupport = true;
  // Without "context" the request counts as invoked.
  JsonRoot answer =
      Answer(completion,
             Request("textDocument/completion",
                     OpenAt("items.ov", "// Sums.\nfunction add(a, b) {}\nvar a$b;\nvar ad;\nad^\n",
                            nullptr)));
  // The whole answer is compared as text, so a member added, dropped or moved in the writer fails
  // here. "ad" comes before "add(a,b)" although it is declared after it, because variables precede
  // functions, and sortText "00" and "01" fix that order for the client.
  EXPECT_EQ(Text(answer),
            R"({"result":[)"
            R"({"sortText":"00","label":"ad","kind":6,"insertTextFormat":2,"insertText":"ad",)"
            R"("documentation":"","detail":"","deprecated":false},)"
            R"j({"sortText":"01","label":"add(a,b)","kind":3,"insertTextFormat":2,)j"
            R"j("insertText":"add(${1:a},${2:b})","documentation":"","detail":" Sums.",)j"
            R"("deprecated":false}],"jsonrpc":"2.0","id":4})");

  // A built-in class that needs an import: its edit goes with it.
  ClassStruct http;
  // Built from the table row into a local object, since the global workspace does not have the
  // test catalog.
  FillCatalogClass(kTestClasses[1], http);
  // Declared after http, so it is destroyed first: the map gets its old content back before http
  // goes out of scope, and no pointer to a dead object stays in the global workspace.
  Restore<std::map<std::string, ClassStruct*>> catalog(g_WorkSpace.m_normalClass.m_classes);
  g_WorkSpace.m_normalClass.SetClass("QxHttp", &http);
  answer =
      Answer(completion, Request("textDocument/completion",
                                 OpenAt("edits.ov", "import lib/x;\nx = new QxH^\n", nullptr)));
  EXPECT_EQ(
      Text(answer),
      R"({"result":[)"
      R"j({"sortText":"00","label":"new QxHttp()","kind":7,"insertTextFormat":2,)j"
      R"j("insertText":"QxHttp()","documentation":"","detail":"Made empty.","deprecated":true,)j"
      R"("additionalTextEdits":[{"range":{"start":{"line":1,"character":0},)"
      R"("end":{"line":1,"character":0}},"newText":"import lib/qxhttp\n"}]}],)"
      R"("jsonrpc":"2.0","id":4})");
}

// A client without snippet support gets the same items, each with the plain
// text its snippet inserts (format 1) and everything else as it was.
TEST_F(CompletionHandlerTest, AClientWithoutSnippetsGetsPlainText) {
  // One set of params serves both requests below, so the document and the cursor are the same and
  // the flag for snippet support is the sole difference between the two answers.
  const std::string params =
      OpenAt("plain.ov",
             "class Box {\n    function put(item) {}\n    function put2(a$, b) {}\n}\n"
             "var wh = new Box();\nwh.^\n",
             R"({"triggerKind":2,"triggerCharacter":"."})");
  g_WorkSpace.m_snippetSupport = true;
  JsonRoot snippets = Answer(completion, Request("textDocument/completion", params));
  g_WorkSpace.m_snippetSupport = false;
  JsonRoot plain = Answer(completion, Request("textDocument/completion", params));
  // Stops here if nothing was sent, since the comparisons after it would then work on an empty
  // text.
  ASSERT_NE(plain.m_pRoot, nullptr);
  EXPECT_EQ(Text(plain),
            R"({"result":[)"
            R"j({"sortText":"00","label":"put(item)","kind":3,"insertTextFormat":1,)j"
            R"j("insertText":"put(item)","documentation":"","detail":"","deprecated":false},)j"
            R"j({"sortText":"01","label":"put2(a$,b)","kind":3,"insertTextFormat":1,)j"
            R"j("insertText":"put2(a$,b)","documentation":"","detail":"","deprecated":false}],)j"
            R"("jsonrpc":"2.0","id":4})");
  // The snippet client's answer differs in those two members only.
  std::string text = Text(snippets);
  // Turns the snippet answer into the plain one by replacement. On the wire the backslash of "a\$"
  // is itself escaped, so the text to look for is "a\\$", written with four backslashes in the
  // literal. The search resumes at the replaced place, and it ends because none of the new texts
  // contains the old one.
  for (auto [from, to] : {std::pair<std::string, std::string>{"put(${1:item})", "put(item)"},
                          {"put2(${1:a\\\\$},${2:b})", "put2(a$,b)"},
                          {"\"insertTextFormat\":2", "\"insertTextFormat\":1"}})
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
      text.replace(at, from.size(), to);
  EXPECT_EQ(text, Text(plain));
}

// A library path replaces the path typed so far, as a snippet for a client
// that declared snippet support and as plain text for the others.
TEST_F(CompletionHandlerTest, ALibraryPathCarriesItsEdit) {
  // The library list belongs to the global workspace; this puts the former one back at the end of
  // the test, also when an ASSERT leaves early.
  Restore<std::vector<std::string>> libs(g_WorkSpace.m_importDir.m_libs);
  g_WorkSpace.m_importDir.m_libs = {"lib/a$b"};
  const std::string params = OpenAt("imports.ov", "import lib/^", R"({"triggerKind":1})");
  // The part common to both answers, up to the new text. "import lib/" is eleven columns long, so
  // the range runs from 7, where the path starts, to the cursor at 11.
  const std::string edit = R"("textEdit":{"range":{"start":{"line":0,"character":7},)"
                           R"("end":{"line":0,"character":11}},"newText":)";
  g_WorkSpace.m_snippetSupport = true;
  JsonRoot answer = Answer(completion, Request("textDocument/completion", params));
  EXPECT_EQ(Text(answer),
            R"({"result":[{)" + edit +
                R"("lib/a\\$b"},)"
                R"("sortText":"00","label":"lib/a$b","kind":19,"insertTextFormat":2,)"
                R"("insertText":"lib/a\\$b","documentation":"","detail":"","deprecated":true}],)"
                R"("jsonrpc":"2.0","id":4})");
  g_WorkSpace.m_snippetSupport = false;
  answer = Answer(completion, Request("textDocument/completion", params));
  EXPECT_EQ(Text(answer),
            R"({"result":[{)" + edit +
                R"("lib/a$b"},)"
                R"("sortText":"00","label":"lib/a$b","kind":19,"insertTextFormat":1,)"
                R"("insertText":"lib/a$b","documentation":"","detail":"","deprecated":true}],)"
                R"("jsonrpc":"2.0","id":4})");
}

TEST_F(CompletionHandlerTest, SortTextsKeepTheOrderPastTheHundredthItem) {
  // 1002 items take the index past both 100 and 1000, the places where a plain decimal number
  // would get longer and sort wrongly as text. The names are padded to four digits, "v0000" to
  // "v1001".
  std::string source;
  for (int i = 0; i < 1002; ++i) {
    char name[16];
    snprintf(name, sizeof name, "v%04d", i);
    source += std::string("var ") + name + ";\n";
  }
  source += "v^\n";
  JsonRoot answer = Answer(completion, Request("textDocument/completion",
                                               OpenAt("many.ov", source, R"({"triggerKind":1})")));
  ASSERT_NE(answer.m_pRoot, nullptr);
  JsonObject* items = answer.m_pRoot->GetValue("result");
  ASSERT_NE(items, nullptr);
  // Checked before the loop, because the later lines read fixed places up to 99 and a shorter list
  // would be read past its end.
  ASSERT_EQ(items->Size(), 1002);
  std::vector<std::string> sortTexts;
  for (int i = 0; i < items->Size(); ++i)
    sortTexts.push_back(items->GetArrayValue((unsigned)i)->GetValue("sortText")->AsString());
  EXPECT_EQ(sortTexts[0], "00");
  EXPECT_EQ(sortTexts[9], "09");
  EXPECT_EQ(sortTexts[10], "10");
  EXPECT_EQ(sortTexts[99], "99");
  // Each text is compared with its neighbour, and since "less than" carries over from pair to
  // pair, this proves the order of the whole list. The digits check rules out a sign or a padding
  // space.
  for (size_t i = 1; i < sortTexts.size(); ++i) {
    EXPECT_LT(sortTexts[i - 1], sortTexts[i]) << i;
    EXPECT_EQ(sortTexts[i].find_first_not_of("0123456789"), std::string::npos) << i;
  }
  // Clients sort these as text, where "100" would come before "99". With "99" in front and ten
  // digits behind, "990000000100" follows "99", because a longer text sorts after its own
  // beginning. Ten digits are enough for the largest int, 2147483647, as the next line checks.
  EXPECT_EQ(textDocument::GetSortString(100), "990000000100");
  EXPECT_LT(textDocument::GetSortString(2147483646), textDocument::GetSortString(2147483647));
}

// The sort texts are written without printf: the same texts as its formats
// give, "%02d" below 100 and "99%010d" from there on.
TEST(CompletionAnswer, SortTextsAsPrintfWritesThem) {
  // The values lie around the places where the text changes: below zero, where "%02d" writes the
  // sign ("-1"), one and two digits, the change of format between 99 and 100, and both ends of
  // int.
  const int indexes[] = {INT_MIN, -10, -1,  0,    1,    9,         10,        42,         99,
                         100,     101, 999, 1000, 9006, 123456789, 999999999, 1000000000, INT_MAX};
  for (int index : indexes) {
    char expected[32];
    snprintf(expected, sizeof expected, index < 100 ? "%02d" : "99%010d", index);
    EXPECT_EQ(textDocument::GetSortString(index), expected) << index;
  }
}

TEST_F(CompletionHandlerTest, ResolveEchoesItsItem) {
  // The nested "data" with an array and a null is there to show that members the server has no use
  // for come back unharmed.
  const std::string item =
      R"j({"label":"add(a,b)","kind":3,"insertText":"add(${1:a},${2:b})","data":{"n":[1,{"x":null}]}})j";
  OpenAt("r.ov", "function add(a, b) {}\nad^\n", nullptr);
  JsonRoot first = Answer(resolve, Request("completionItem/resolve", item));
  // The expected text goes through the same parser and writer as the answer, so differences in how
  // the writer lays out JSON do not count, only a change in the item.
  JsonRoot itemRoot = Json::CreateJson(item.c_str());
  EXPECT_EQ(Text(first),
            R"({"result":)" + Json::CreateString(itemRoot) + R"(,"jsonrpc":"2.0","id":4})");
  // The document changed since: the same item comes back.
  g_WorkSpace.OnTextDocumentDidOpen(Uri("r.ov"), 2, "var other;\n");
  JsonRoot again = Answer(resolve, Request("completionItem/resolve", item));
  EXPECT_EQ(Text(again), Text(first));
  // Without params nothing is sent here; the request loop answers it.
  JsonRoot none = Answer(resolve, Request("completionItem/resolve", ""));
  EXPECT_EQ(none.m_pRoot, nullptr);
}

}  // namespace
