// The completion builders of the symbol records: the item forms, their order,
// the snippet escaping of names, and the "new" entries of script and
// built-in classes with their automatic import edits.

#include "CompletionItems.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CatalogTable.h"
#include "CodeFileQuery.h"
#include "Compile.h"
#include "CompileState.h"
#include "CompletionDump.h"

namespace {

using Items = std::vector<CompletionItem>;

// Leaves doc and example empty, so a dump shows just the label and the inserted text unless a test
// fills them in. The parameters are raw text and may carry a default value, as in "size=[1,2]".
FuncStruct Func(const std::string& name, std::vector<std::string> parms, int access = CS_PUBLIC) {
  FuncStruct f;
  f.name = name;
  f.parms = std::move(parms);
  f.access = access;
  return f;
}

// The name stays unset. The tests store the record in a map under its name, and the expected
// labels are those map keys.
ProStruct Pro(const std::string& doc, int access = CS_PUBLIC) {
  ProStruct p;
  p.doc = doc;
  p.access = access;
  return p;
}

// A script class: the parser gives it a name column.
ClassStruct ScriptClass(const std::string& name) {
  ClassStruct c;
  c.name = name;
  c.nameStartCol = 6;
  return c;
}

// A document as the builders see it: where an import line goes and what it
// imports already. The stand-in query below answers for it and counts the
// questions.
struct FakeDocument {
  // The edits are expected as zero-width insertions at column 0 of this line: 3 gives "3:0-3:0".
  int importLine = 0;
  // Compared exactly, upper and lower case included: "lib/QC" does not satisfy an import of
  // "lib/qc".
  std::set<std::string> imported;
  // The result is only a disguised address and must not be used as a real CodeFile. CountingQuery
  // casts it back to FakeDocument, so this works while that query is registered and the document
  // is alive.
  CodeFile* file() { return reinterpret_cast<CodeFile*>(this); }
};

// The counters add up over calls. A test that checks them for a single builder call has to set
// them back to zero first.
class CountingQuery final : public ICodeFileQuery {
 public:
  int GetAddImportLine(CodeFile* file) override {
    ++lineQuestions;
    return reinterpret_cast<FakeDocument*>(file)->importLine;
  }
  bool FindImport(CodeFile* file, std::string name) override {
    ++importQuestions;
    return reinterpret_cast<FakeDocument*>(file)->imported.count(name) > 0;
  }
  int lineQuestions = 0;
  int importQuestions = 0;
};

class CompletionItems : public ::testing::Test {
 protected:
  // The registered pointer refers to a member of this fixture, which GoogleTest creates anew for
  // each test. TearDown replaces it with null so that it does not outlive the query.
  void SetUp() override { RegisterCodeFileQuery(&query); }
  void TearDown() override { RegisterCodeFileQuery(nullptr); }

  CountingQuery query;
  Items items;
};

// A backslash goes before "$", "}" and the backslash itself, while "{" stays bare: "${1:x}"
// becomes "\${1:x\}". The three characters "$}\" therefore grow to six.
TEST(CompletionItemForms, SnippetEscapingKeepsEveryNameAsWritten) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"plain", "plain"},       {"a$b", "a\\$b"},
      {"${1:x}", "\\${1:x\\}"}, {"a\\b", "a\\\\b"},
      {"x}", "x\\}"},           {"", ""},
      {"$}\\", "\\$\\}\\\\"},   {"\xc3\xa9$", "\xc3\xa9\\$"},  // bytes of other
                                                               // characters pass
                                                               // untouched
  };
  for (const Case& c : cases) EXPECT_EQ(SnippetEscape(c.text), c.want) << c.text;
}

TEST(CompletionItemForms, ThePrefixFilter) {
  // Case is ignored on both sides, which is why "Get" is tried with "ge" and "get" with "GE". An
  // empty prefix and a null pointer are different inputs with the same outcome.
  std::string ge = "ge", upper = "GE", none, longer = "abcd";
  EXPECT_TRUE(PassesPrefix("getAll", &ge));
  EXPECT_TRUE(PassesPrefix("Get", &ge));
  EXPECT_TRUE(PassesPrefix("get", &upper));
  EXPECT_FALSE(PassesPrefix("set", &ge));
  EXPECT_FALSE(PassesPrefix("abc", &longer));  // a prefix longer than the name never matches
  EXPECT_TRUE(PassesPrefix("abc", &none));     // the empty prefix matches every name
  EXPECT_TRUE(PassesPrefix("", nullptr));      // no prefix: no filter
}

// The label shows names as written, and the inserted text has them escaped inside placeholders
// numbered from 1. For the parameter "x}y" the placeholder is "${1:x\}y}"; without the backslash
// it would end after "x". Default values stay part of both texts.
TEST_F(CompletionItems, FunctionsBecomeCallSnippets) {
  struct Case {
    FuncStruct func;
    const char* want;
  } cases[] = {
      {Func("add", {"a", "b"}), "3 add(a,b) => add(${1:a},${2:b})\n"},
      {Func("now", {}), "3 now() => now()\n"},
      {Func("a$b", {"x}y", "c\\d"}), "3 a$b(x}y,c\\d) => a\\$b(${1:x\\}y},${2:c\\\\d})\n"},
      {Func("opts", {"size=[1,2]", "o={a:1}"}),
       "3 opts(size=[1,2],o={a:1}) => opts(${1:size=[1,2]},${2:o={a:1\\}})\n"},
  };
  for (Case& c : cases) {
    Items out;
    c.func.AddToCompletion(out);
    EXPECT_EQ(DumpItems(out), c.want);
  }

  // The description of the function is expected as detail and its example as doc. The rows above
  // have neither, and their dumps leave both parts out.
  FuncStruct documented = Func("run", {"n"});
  documented.doc = "Runs n times.";
  documented.example = "run(3)";
  documented.AddToCompletion(items);
  EXPECT_EQ(DumpItems(items), "3 run(n) => run(${1:n}) detail=Runs n times. doc=run(3)\n");
}

// The list comes from the locals and not from the parameter list, so "count" and "b" appear once
// although they are in both. Key order goes by character code, which puts "Cost" before "a$"; the
// prefix still ignores case and lets "Cost" through for "co".
TEST_F(CompletionItems, LocalsInKeyOrderUnderThePrefix) {
  FuncStruct f = Func("f", {"count", "b"});
  f.locals["count"] = Pro("The count.");
  f.locals["b"] = Pro("");
  f.locals["Cost"] = Pro("");
  f.locals["a$"] = Pro("");
  std::string co = "co", all;
  f.AddProToCompletion(items, co);
  EXPECT_EQ(DumpItems(items),
            "6 Cost => Cost\n"
            "6 count => count detail=The count.\n");
  // The builder appends, so without this the second dump would hold six entries instead of four.
  items.clear();
  f.AddProToCompletion(items, all);
  EXPECT_EQ(DumpItems(items),
            "6 Cost => Cost\n"
            "6 a$ => a\\$\n"
            "6 b => b\n"
            "6 count => count detail=The count.\n");
}

// Methods keep the order of their vector and properties follow by key. The method named like its
// class is left out even for the prefix "box", which would match it. With publicOnly set,
// protected members are dropped as well as private ones, so "Get" disappears along with "getAll"
// and "hidden".
TEST_F(CompletionItems, ClassMembersMethodsFirstWithoutTheConstructor) {
  ClassStruct c = ScriptClass("Box");
  c.methods = {Func("set", {"v"}), Func("get", {}), Func("Box", {"v"}),
               Func("getAll", {}, CS_PRIVATE), Func("Get", {}, CS_PROTECTED)};
  c.properties["gem"] = Pro("A property.");
  c.properties["hidden"] = Pro("", CS_PRIVATE);

  struct Case {
    const char* prefix;  // null: no filter
    bool publicOnly;
    const char* want;
  } cases[] = {
      {"ge", false,
       "3 get() => get()\n3 getAll() => getAll()\n3 Get() => Get()\n"
       "6 gem => gem detail=A property.\n"},
      {nullptr, true,
       "3 set(v) => set(${1:v})\n3 get() => get()\n6 gem => gem detail=A property.\n"},
      {"", false,
       "3 set(v) => set(${1:v})\n3 get() => get()\n3 getAll() => getAll()\n3 Get() => Get()\n"
       "6 gem => gem detail=A property.\n6 hidden => hidden\n"},
      {"box", false, ""},
  };
  for (const Case& c2 : cases) {
    Items out;
    // The builder takes a pointer to a string, so the text needs a variable that lives through the
    // call. The null row passes no pointer at all, to keep it apart from the row with an empty
    // prefix.
    std::string prefix = c2.prefix ? c2.prefix : "";
    c.AddToCompletion(out, c2.prefix ? &prefix : nullptr, c2.publicOnly);
    EXPECT_EQ(DumpItems(out), c2.want) << (c2.prefix ? c2.prefix : "(null)") << c2.publicOnly;
  }
}

// Each method named like its class gives one entry, in the order of the methods, and "len" is
// passed over. A class with no such method still gets one entry with empty parentheses. The detail
// of that entry comes from ctorDocs.
TEST_F(CompletionItems, NewEntriesOfScriptClasses) {
  FuncStruct pointCtor = Func("Point", {"x", "y"});
  pointCtor.doc = "A point.";
  pointCtor.example = "new Point(1, 2)";
  ClassStruct point = ScriptClass("Point");
  point.methods = {Func("len", {}), pointCtor, Func("Point", {})};
  // This text is expected nowhere in the dump. Once there is a constructor method, its own doc
  // counts, and the undocumented second Point() shows no detail rather than falling back to this.
  point.ctorDocs = {"The class's own text."};

  ClassStruct bare = ScriptClass("Bare");
  bare.ctorDocs = {"A class without constructor."};
  bare.methods = {Func("run", {})};
  ClassStruct undocumented = ScriptClass("Plain$");
  // A module's class: labelled with its module always, inserted with it
  // where that is asked for.
  ClassStruct quote = ScriptClass("Quote");
  quote.moduleName = "pricing";
  quote.methods = {Func("Quote", {"n"})};
  ClassStruct cell = ScriptClass("Cell");
  cell.moduleName = "pricing";

  point.AddNewCompletion(items, nullptr, true);
  bare.AddNewCompletion(items, nullptr, true);
  undocumented.AddNewCompletion(items, nullptr, false);
  point.AddSelfToCompletion(items, nullptr, true);  // a script class has no built-in forms
  for (bool qualify : {true, false}) {
    quote.AddNewCompletion(items, nullptr, qualify);
    cell.AddNewCompletion(items, nullptr, qualify);
  }
  EXPECT_EQ(DumpItems(items),
            "7 new Point(x,y) => Point(${1:x},${2:y}) detail=A point. doc=new Point(1, 2) "
            "deprecated\n"
            "7 new Point() => Point() deprecated\n"
            "7 new Bare() => Bare() detail=A class without constructor. deprecated\n"
            "7 new Plain$() => Plain\\$() deprecated\n"
            "7 new pricing::Quote(n) => pricing::Quote(${1:n}) deprecated\n"
            "7 new pricing::Cell() => pricing::Cell() deprecated\n"
            "7 new pricing::Quote(n) => Quote(${1:n}) deprecated\n"
            "7 new pricing::Cell() => Cell() deprecated\n");
  // The builders above were given a null file, through which CountingQuery would read. Script
  // classes must therefore reach their entries without asking the query anything.
  EXPECT_EQ(query.lineQuestions, 0);
}

// Here the parser supplies the record, to show that a comment above a class ends up as the detail
// of its entry. The blank after "//" is kept, hence the space behind "detail=".
TEST_F(CompletionItems, AParsedClassWithoutConstructorShowsItsDocumentation) {
  Compile compile(nullptr);
  compile.Init(
      "module m {\n"
      "    // Holds one value.\n"
      "    class Cell {\n"
      "        var v;\n"
      "    }\n"
      "}\n");
  ClassStruct* cell = compile.GetClass("m::Cell");
  ASSERT_NE(cell, nullptr);
  cell->AddNewCompletion(items, nullptr, true);
  EXPECT_EQ(DumpItems(items), "7 new m::Cell() => m::Cell() detail= Holds one value. deprecated\n");
}

// A built-in class of module "m" with two constructor forms; its lists of
// descriptions and examples are shorter than its forms, as some catalog
// records' are.
constexpr CatalogCtor kQcForms[] = {
    {"", "An empty one.", "var c = new m::Qc();"},
    {"size, fill$", nullptr, nullptr},
};
// Lists in the record are comma-separated text. The expected entries show them split and without
// the blank after the comma: two import edits here, and "(size,fill$)" for the second form.
constexpr CatalogClass kQcTable = {"Qc", true, "lib/qc, Qc.code", kQcForms, {}, "m", {}};
// Shares the forms of kQcTable but has no imports and no module. The example is carried over as
// plain text, so the entries of Qd still show "new m::Qc()" there.
constexpr CatalogClass kQdTable = {"Qd", true, "", kQcForms, {}, "", {}};

ClassStruct BuiltIn(const CatalogClass& table) {
  ClassStruct cls;
  FillCatalogClass(table, cls);
  return cls;
}

// Every entry carries its own copy of the missing imports, since a user accepts just one of the
// forms. The edits keep the order of the import list and share one position.
TEST_F(CompletionItems, NewEntriesOfBuiltInClassesWithImportEdits) {
  struct Case {
    const char* what;
    const CatalogClass* table;
    FakeDocument document;
    bool qualify;
    const char* want;
  } cases[] = {
      {"qualified, both imports missing",
       &kQcTable,
       {3, {}},
       true,
       "7 new m::Qc() => m::Qc() detail=An empty one. doc=var c = new m::Qc(); deprecated\n"
       "  + 3:0-3:0 import lib/qc\\n\n"
       "  + 3:0-3:0 import Qc.code\\n\n"
       "7 new m::Qc(size,fill$) => m::Qc(${1:size},${2:fill\\$}) deprecated\n"
       "  + 3:0-3:0 import lib/qc\\n\n"
       "  + 3:0-3:0 import Qc.code\\n\n"},
      {"unqualified, one import present",
       &kQcTable,
       {0, {"Qc.code"}},
       false,
       "7 new m::Qc() => Qc() detail=An empty one. doc=var c = new m::Qc(); deprecated\n"
       "  + 0:0-0:0 import lib/qc\\n\n"
       "7 new m::Qc(size,fill$) => Qc(${1:size},${2:fill\\$}) deprecated\n"
       "  + 0:0-0:0 import lib/qc\\n\n"},
      {"every import present",
       &kQcTable,
       {5, {"lib/qc", "Qc.code"}},
       true,
       "7 new m::Qc() => m::Qc() detail=An empty one. doc=var c = new m::Qc(); deprecated\n"
       "7 new m::Qc(size,fill$) => m::Qc(${1:size},${2:fill\\$}) deprecated\n"},
      {"an import differing in case is missing",
       &kQcTable,
       {1, {"lib/QC", "Qc.code"}},
       true,
       "7 new m::Qc() => m::Qc() detail=An empty one. doc=var c = new m::Qc(); deprecated\n"
       "  + 1:0-1:0 import lib/qc\\n\n"
       "7 new m::Qc(size,fill$) => m::Qc(${1:size},${2:fill\\$}) deprecated\n"
       "  + 1:0-1:0 import lib/qc\\n\n"},
      {"no module: the same either way",
       &kQdTable,
       {2, {}},
       true,
       "7 new Qd() => Qd() detail=An empty one. doc=var c = new m::Qc(); deprecated\n"
       "7 new Qd(size,fill$) => Qd(${1:size},${2:fill\\$}) deprecated\n"},
  };
  for (Case& c : cases) {
    ClassStruct cls = BuiltIn(*c.table);
    // Makes sure the record still has fewer examples than forms, one against two. Otherwise the
    // second form would no longer test an entry that has no example of its own.
    ASSERT_LT(cls.ctorExamples.size(), cls.ctorParms.size()) << c.what;
    // For a built-in class both builders must give the same entries and put the same questions.
    for (bool self : {false, true}) {
      query.lineQuestions = query.importQuestions = 0;
      Items out;
      if (self)
        cls.AddSelfToCompletion(out, c.document.file(), c.qualify);
      else
        cls.AddNewCompletion(out, c.document.file(), c.qualify);
      EXPECT_EQ(DumpItems(out), c.want) << c.what;
      // The line is asked for once per builder call, not once per form, even when no import is
      // missing or the class has none.
      EXPECT_EQ(query.lineQuestions, 1) << c.what;
      // Imports are looked up again for each form: two imports and two forms make four questions
      // for Qc, and none are put for Qd.
      EXPECT_EQ(query.importQuestions, (int)(cls.imports.size() * cls.ctorParms.size())) << c.what;
    }
  }
}

// A script class without constructor gets an entry with empty parentheses, but a built-in class
// without forms gets none, and its import has no effect.
TEST_F(CompletionItems, ABuiltInClassWithoutFormsGivesNoEntry) {
  ClassStruct cls = BuiltIn(CatalogClass{"Qe", false, "lib/qe", {}, {}, "", {}});
  FakeDocument document;
  cls.AddNewCompletion(items, document.file(), true);
  EXPECT_TRUE(items.empty());
}

// Variables come first, then constants, functions and classes. Functions keep their declared
// order, f2 before f1, while the other groups go by key. The documentation of the constant does
// not reach its entry.
TEST_F(CompletionItems, ModuleMembersInTheirOrder) {
  ModuleStruct m;
  m.name = "geo";
  m.vars["b"] = Pro("");
  m.vars["a"] = Pro("The a.");
  ProStruct z = Pro("ignored for constants");
  z.isConst = true;
  m.consts["Z"] = z;
  m.funcs = {Func("f2", {"p"}), Func("f1", {})};
  m.classes["C"] = ScriptClass("C");
  m.classes["B"] = ScriptClass("B");
  // Takes B out of the result although it lies between A and C in key order.
  m.classes["B"].canNew = false;
  // The key "A" decides the position of this class, but its entries are labelled with the record's
  // own name and module, "m::Qc".
  m.classes["A"] = BuiltIn(kQcTable);

  FakeDocument document{4, {}};
  m.AddToCompletion(items, document.file());
  EXPECT_EQ(DumpItems(items),
            "6 a => a detail=The a.\n"
            "6 b => b\n"
            "21 Z => Z\n"
            "3 f2(p) => f2(${1:p})\n"
            "3 f1() => f1()\n"
            // a module's built-in class inserts its name without the module
            "7 new m::Qc() => Qc() detail=An empty one. doc=var c = new m::Qc(); deprecated\n"
            "  + 4:0-4:0 import lib/qc\\n\n"
            "  + 4:0-4:0 import Qc.code\\n\n"
            "7 new m::Qc(size,fill$) => Qc(${1:size},${2:fill\\$}) deprecated\n"
            "  + 4:0-4:0 import lib/qc\\n\n"
            "  + 4:0-4:0 import Qc.code\\n\n"
            "7 new C() => C() deprecated\n");

  items.clear();
  std::string f = "F";
  // With a string pointer instead of a file, a different overload runs: it filters by prefix and
  // offers no class entries, not even when the prefix is null.
  m.AddToCompletion(items, &f);
  EXPECT_EQ(DumpItems(items), "3 f2(p) => f2(${1:p})\n3 f1() => f1()\n");
  items.clear();
  // A bare nullptr would fit the file overload and the prefix overload equally well, so the cast
  // selects the one with the prefix.
  m.AddToCompletion(items, static_cast<std::string*>(nullptr));
  EXPECT_EQ(DumpItems(items),
            "6 a => a detail=The a.\n6 b => b\n21 Z => Z\n3 f2(p) => f2(${1:p})\n3 f1() => f1()\n");
}

// Callers can gather the entries of several builders in one list, since what is already there
// stays in front.
TEST_F(CompletionItems, BuildersAppendAndNeverClear) {
  CompletionItem first;
  first.label = "kept";
  items.push_back(first);
  Func("g", {}).AddToCompletion(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].label, "kept");
  EXPECT_EQ(items[1].label, "g()");
}

}  // namespace
