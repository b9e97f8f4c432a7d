// The catalog tables, the routine that turns them into records, and the two
// registries built from them. The tests use tables of their own, under names
// that the shipped catalog does not use, so that they hold whatever the
// shipped catalog contains.

#include <gtest/gtest.h>

#include "CatalogTable.h"
#include "CompileState.h"
#include "NormalClass.h"
#include "NormalModule.h"
#include "Restore.h"

namespace {

// Two small tables in the catalog's own form: a class and a module.
constexpr CatalogCtor kQxStackCtors[] = {
    {"", "An empty stack.", "var s = new QxStack();"},
    {"capacity, fill", "A stack of a given size.",
     "var s = new QxStack(8, 0);\nvar t = new QxStack(2, \"x\");"},
};
// The two rows named "find" are two forms of one method and must both survive the fill. The tab in
// the first one's parameters checks that blanks other than spaces are trimmed, and "top" names its
// own class as the class it returns.
constexpr CatalogFunc kQxStackMethods[] = {
    {"push", "obj", "", "", "Push an element.", "s.push(v)"},
    {"find", "s1, s2,\tidx=0", "int", "", "Find an element.", "var i = s.find(a, b)"},
    {"find", "...", "int, long", "", "Find with any arguments.", "s.find(a)"},
    {"top", "", "", "QxStack", "The top element.", "var t = s.top()"},
};
constexpr CatalogClass kQxStack[] = {
    {"QxStack", true, "lib/stack, QxStack.code", kQxStackCtors, kQxStackMethods},
};

constexpr CatalogFunc kQxGeoFuncs[] = {
    {"dist", "a, b", "float", "", "Distance of two points.", "var d = qxgeo::dist(p, q)"},
    {"origin", "", "", "Map", "The origin.", "var o = qxgeo::origin()"},
};
constexpr CatalogModule kQxGeo = {"qxgeo", "qxgeo module: plane geometry", "import qxgeo",
                                  kQxGeoFuncs};

// The tables are constant data, ready before any constructor runs.
static_assert(kQxStack[0].methods.count == 4, "rows are counted at compile time");
static_assert(kQxGeo.funcs.count == 2, "rows are counted at compile time");

// A null example is a missing text, which the fill treats differently from a row that has one.
constexpr CatalogCtor kQxNodeCtors[] = {{"", "A node; only the runtime makes them.", nullptr}};
constexpr CatalogFunc kQxNodeMethods[] = {
    {"name", "", "string", "", "The node's name.", "n.name()"}};
// Each row tests one condition of the prefix lookup for "qx": "Qx" is no longer than the prefix,
// "QxAlpha" matches, "QxBeta" cannot be created with new, and "qxgamma" differs in case. Changing
// a name or a flag here changes the lists expected in ClassLookupsByKeyAndByPrefix.
constexpr CatalogClass kQxRegistryClasses[] = {
    {"Qx", true, "", kQxStackCtors, {}},
    {"QxAlpha", true, "", kQxStackCtors, kQxStackMethods},
    {"QxBeta", false, "", kQxNodeCtors, kQxNodeMethods},
    {"qxgamma", true, "", kQxStackCtors, {}},
};

// Keys are plain text, with "." before a method and "::" before a module's function; the lookups
// compare them whole and with case.
constexpr CatalogTypeRow kQxReturnClasses[] = {{"QxAlpha.top", "QxAlpha"},
                                               {"qxgeo::origin", "Map"}};
constexpr CatalogTypeRow kQxReturnBaseTypes[] = {{"QxAlpha.find", "int"},
                                                 {"QxBeta.name", "string"}};
// One callback with two parameter types, so that it is found when asked for with a count of 2 and
// not with 1.
constexpr CatalogCallbackRow kQxCallbacks[] = {{"QxAction", "QxRequest, QxResponse"}};

// A module with one class, registered as module classes are, and a class of
// the class catalog first registered under the same key.
constexpr CatalogClass kQxLogPreliminary[] = {
    {"qxlog::Logger", false, "", {}, kQxNodeMethods, "qxlog"},
};
constexpr CatalogFunc kQxLogFuncs[] = {
    {"getLogger", "name", "", "qxlog::Logger", "A logger.", "qxlog::getLogger(\"a\")"}};
constexpr CatalogModule kQxLog = {"qxlog", "qxlog module: logging", "import qxlog", kQxLogFuncs};
// The short name, unlike the preliminary row's "qxlog::Logger"; AddModuleClass joins it with the
// module's name to form the key. It can also be created with new, which the preliminary row
// cannot, so a prefix lookup tells the two records apart.
constexpr CatalogClass kQxLogLogger = {"Logger", true, "lib/qxlog", kQxStackCtors, kQxStackMethods};

// "qxlen" stands twice with different parameters, return type and text, so that a merge of the two
// rows would show in at least one field.
constexpr CatalogFunc kQxGlobals[] = {
    {"qxlen", "str", "int", "", "First definition.", "qxlen(s)"},
    {"qxsplit", "str, delims", "", "Array", "Split.", "qxsplit(s, \",\")"},
    {"qxlen", "str, from", "long", "", "Second definition.", "qxlen(s, 1)"},
};

// Copies the keys, so that the list stays valid for comparison after the registry has been
// rebuilt.
std::vector<std::string> Keys(const NormalClass& registry) {
  std::vector<std::string> keys;
  for (const auto& entry : registry.m_classes) keys.push_back(entry.first);
  return keys;
}

// Collects the records' own names and not their keys: a module class stored under "qxlog::Logger"
// shows up here as "Logger".
std::vector<std::string> Names(const std::vector<ClassStruct*>& classes) {
  std::vector<std::string> names;
  for (const ClassStruct* cls : classes) names.push_back(cls->name);
  return names;
}

using Texts = std::vector<std::string>;

// Null, empty and blank texts give an empty list, not a list with one empty entry, so a function
// without parameters gets none. In "s1, s2,\tidx=0 " the space, the tab and the trailing space all
// go, while the default value stays with its parameter.
TEST(CatalogTable, ListsSplitAtCommasWithoutTheBlanksAround) {
  EXPECT_EQ(SplitCatalogList(nullptr), Texts{});
  EXPECT_EQ(SplitCatalogList(""), Texts{});
  EXPECT_EQ(SplitCatalogList("  "), Texts{});
  EXPECT_EQ(SplitCatalogList("obj"), Texts{"obj"});
  EXPECT_EQ(SplitCatalogList("s1, s2,\tidx=0 "), (Texts{"s1", "s2", "idx=0"}));
  EXPECT_EQ(SplitCatalogList("fmt,..."), (Texts{"fmt", "..."}));
}

// Parameter defaults may hold commas of their own. In "size=[1,2], opts={a:1,b:[2,3]}, f=g(1,2)"
// just the two commas outside the brackets split, which gives three entries. A closing bracket
// without an opening one must not upset the nesting, or the comma in "a), b" would no longer
// split.
TEST(CatalogTable, ACommaInsideQuotesOrBracketsStaysInItsEntry) {
  struct Case {
    const char* text;
    Texts want;
  } cases[] = {
      {"s, sep=\",\"", {"s", "sep=\",\""}},
      {"s, sep=',', n", {"s", "sep=','", "n"}},
      {"q=\"a\\\",b\", r", {"q=\"a\\\",b\"", "r"}},  // an escaped quote does not close
      {"size=[1,2], opts={a:1,b:[2,3]}, f=g(1,2)",
       {"size=[1,2]", "opts={a:1,b:[2,3]}", "f=g(1,2)"}},
      {"a), b", {"a)", "b"}},  // a stray closing bracket changes nothing
      {"ip, dbname, \"utf8\"", {"ip", "dbname", "\"utf8\""}},
      {"x=\"open, y", {"x=\"open, y"}},  // an unclosed quote runs to the end
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCatalogList(c.text), c.want) << c.text;
}

// Follows one table row into a record field by field. The first constructor form has an empty
// parameter text and still counts as a form, so ctorParms holds an empty list followed by
// {"capacity", "fill"}.
TEST(CatalogTable, TheRoutineTurnsAClassTableIntoABuiltInRecord) {
  ClassStruct cls;
  FillCatalogClass(kQxStack[0], cls);

  EXPECT_EQ(cls.name, "QxStack");
  EXPECT_EQ(cls.moduleName, "");
  EXPECT_TRUE(cls.canNew);
  // A catalog record carries -1 here in place of a column; the module class further down is held
  // to the same value.
  EXPECT_EQ(cls.nameStartCol, -1);
  EXPECT_EQ(cls.baseName, "");
  EXPECT_TRUE(cls.properties.empty());
  EXPECT_EQ(cls.ctorParms, (std::vector<Texts>{{}, {"capacity", "fill"}}));
  EXPECT_EQ(cls.ctorDocs, (Texts{"An empty stack.", "A stack of a given size."}));
  EXPECT_EQ(cls.ctorExamples[1], "var s = new QxStack(8, 0);\nvar t = new QxStack(2, \"x\");");
  EXPECT_EQ(cls.imports, (Texts{"lib/stack", "QxStack.code"}));

  ASSERT_EQ(cls.methods.size(), 4u);  // both forms of "find", in table order
  const FuncStruct& find = cls.methods[1];
  EXPECT_EQ(find.name, "find");
  EXPECT_EQ(find.parms, (Texts{"s1", "s2", "idx=0"}));
  EXPECT_EQ(find.returnBaseTypes, Texts{"int"});
  EXPECT_TRUE(find.returnClasses.empty());
  EXPECT_EQ(find.doc, "Find an element.");
  EXPECT_EQ(find.example, "var i = s.find(a, b)");
  EXPECT_EQ(cls.methods[2].returnBaseTypes, (Texts{"int", "long"}));
  EXPECT_EQ(cls.methods[3].returnClasses, Texts{"QxStack"});
  EXPECT_TRUE(cls.methods[3].parms.empty());
  // With two methods of the same name the lookup gives the first in table order, here index 1 and
  // not the "..." form at index 2. The address is compared because callers get the record itself.
  EXPECT_EQ(cls.GetNameFunc("find"), &cls.methods[1]);
  for (const FuncStruct& method : cls.methods) {
    EXPECT_EQ(method.access, CS_PUBLIC);
    EXPECT_EQ(method.className, "");  // the registry fills it after the build
    EXPECT_EQ(method.moduleName, "");
    EXPECT_TRUE(method.locals.empty());
  }
}

// The two rows are mirror images: "length" has a base type and no class, "owner" has two classes
// and no base type. A property without classes stays that way here; the owner's name is added
// later by FillOwnerNames.
TEST(CatalogTable, AClassTableCarriesProperties) {
  constexpr CatalogProperty kProperties[] = {
      {"length", "", "int", "The number of elements."},
      {"owner", "QxStack, Map", "", "Who holds the stack,\nif anyone."},
  };
  const CatalogClass table{"QxStack", true, "", {}, {}, "", kProperties};
  ClassStruct cls;
  FillCatalogClass(table, cls);
  ASSERT_EQ(cls.properties.size(), 2u);
  const ProStruct* length = cls.GetProperty("length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->name, "length");
  EXPECT_EQ(length->baseTypes, Texts{"int"});
  EXPECT_TRUE(length->classNames.empty());
  EXPECT_EQ(length->doc, "The number of elements.");
  EXPECT_TRUE(length->isDeclared);
  EXPECT_FALSE(length->isConst);
  EXPECT_EQ(length->access, CS_PUBLIC);  // member completion offers public members only
  const ProStruct* owner = cls.GetProperty("owner");
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->classNames, (Texts{"QxStack", "Map"}));
  EXPECT_EQ(owner->doc, "Who holds the stack,\nif anyone.");
}

// The constructor form itself is still recorded, so the number of forms comes from ctorParms and
// not from ctorExamples, which is empty here.
TEST(CatalogTable, AFormWithoutExampleAddsNoExample) {
  ClassStruct cls;
  FillCatalogClass(kQxRegistryClasses[2], cls);
  EXPECT_FALSE(cls.canNew);
  EXPECT_EQ(cls.ctorParms.size(), 1u);
  EXPECT_EQ(cls.ctorDocs.size(), 1u);
  EXPECT_TRUE(cls.ctorExamples.empty());
}

// A text missing before a later one is held open by an empty string, and texts missing after the
// last one are left off, so entry i of a list belongs to form i as long as the list reaches that
// far. With texts on the middle of three forms the docs are {"", "Two."}: index 1 is right and
// index 2 does not exist. Code that walks the forms must check the size of each text list.
TEST(CatalogTable, FormsWithoutTextsKeepTheListsParallel) {
  constexpr CatalogCtor kNoDocFirst[] = {{"a", nullptr, "x(a)"}, {"a, b", "Two.", "x(a, b)"}};
  constexpr CatalogCtor kNoDocs[] = {{"a", nullptr, "x(a)"}, {"a, b", nullptr, "x(a, b)"}};
  constexpr CatalogCtor kNoExampleLast[] = {{"", "One.", "x()"}, {"a", "Two.", nullptr}};
  constexpr CatalogCtor kOnlyMiddle[] = {
      {"", nullptr, nullptr}, {"a", "Two.", "x(a)"}, {"a, b", nullptr, nullptr}};
  struct Case {
    const char* what;
    CatalogRows<CatalogCtor> ctors;
    Texts docs, examples;
  } cases[] = {
      {"no doc on the first form", kNoDocFirst, {"", "Two."}, {"x(a)", "x(a, b)"}},
      {"no doc on any form", kNoDocs, {}, {"x(a)", "x(a, b)"}},
      {"no example on the last form", kNoExampleLast, {"One.", "Two."}, {"x()"}},
      {"texts on the middle form only", kOnlyMiddle, {"", "Two."}, {"", "x(a)"}},
  };
  // A fresh record for each case, so that no texts carry over from the one before.
  for (const Case& c : cases) {
    ClassStruct cls;
    FillCatalogClass(CatalogClass{"X", true, "", c.ctors, {}}, cls);
    EXPECT_EQ(cls.ctorParms.size(), c.ctors.count) << c.what;
    EXPECT_EQ(cls.ctorDocs, c.docs) << c.what;
    EXPECT_EQ(cls.ctorExamples, c.examples) << c.what;
  }
}

// Functions go through the same conversion as methods, while variables, constants and classes
// start empty; classes are added separately with AddModuleClass.
TEST(CatalogTable, TheRoutineTurnsAModuleTableIntoABuiltInRecord) {
  ModuleStruct module;
  FillCatalogModule(kQxGeo, module);
  EXPECT_EQ(module.name, "qxgeo");
  EXPECT_EQ(module.doc, "qxgeo module: plane geometry");
  EXPECT_EQ(module.example, "import qxgeo");
  EXPECT_EQ(module.file, nullptr);
  EXPECT_TRUE(module.vars.empty() && module.consts.empty() && module.classes.empty());
  ASSERT_EQ(module.funcs.size(), 2u);
  EXPECT_EQ(module.funcs[0].name, "dist");
  EXPECT_EQ(module.funcs[0].parms, (Texts{"a", "b"}));
  EXPECT_EQ(module.funcs[0].returnBaseTypes, Texts{"float"});
  EXPECT_EQ(module.funcs[1].returnClasses, Texts{"Map"});
  EXPECT_EQ(module.funcs[1].access, CS_PUBLIC);
}

// Registries of the test's own; the process's (if any) come back after it.
class Registries : public ::testing::Test {
 protected:
  // The order of these four members matters. The saved pointers come first, so they are restored
  // last, after both registries are gone. The class registry is built before the module registry,
  // whose builders register classes in it, and is destroyed after it, so that freeing a module can
  // still remove its entries from the index.
  Restore<NormalClass*> savedClasses{NormalClass::m_pThis};
  Restore<NormalModule*> savedModules{NormalModule::m_pThis};
  NormalClass classes;
  NormalModule modules;
};

// Constructing the fixture's registries is enough to make them the current ones, and both start
// out with the locale that stands for a build.
TEST_F(Registries, ThePointersToTheInstancesAreSet) {
  EXPECT_EQ(NormalClass::m_pThis, &classes);
  EXPECT_EQ(NormalModule::m_pThis, &modules);
  EXPECT_EQ(classes.m_locale, "_init_");
  EXPECT_EQ(modules.m_locale, "_init_");
}

// The exact lookup respects case and the prefix lookup ignores it. The prefix "qxalpha" finds
// nothing because the key is just as long, and "QxB" finds nothing because its one match cannot be
// created with new.
TEST_F(Registries, ClassLookupsByKeyAndByPrefix) {
  classes.AddCatalogClasses(kQxRegistryClasses);
  ASSERT_NE(classes.GetClass("QxAlpha"), nullptr);
  EXPECT_EQ(classes.GetClass("QxAlpha")->name, "QxAlpha");
  EXPECT_EQ(classes.GetClass("qxalpha"), nullptr);
  EXPECT_EQ(classes.GetClass("QxAlph"), nullptr);

  // Case ignored, key strictly longer than the prefix, creatable only, key order.
  EXPECT_EQ(Names(classes.GetClassVecByName("qx")), (Texts{"QxAlpha", "qxgamma"}));
  EXPECT_EQ(Names(classes.GetClassVecByName("QX")), (Texts{"QxAlpha", "qxgamma"}));
  EXPECT_EQ(Names(classes.GetClassVecByName("Qx")), (Texts{"QxAlpha", "qxgamma"}));
  EXPECT_EQ(Names(classes.GetClassVecByName("qxalpha")), Texts{});
  EXPECT_EQ(Names(classes.GetClassVecByName("QxB")), Texts{});

  // The empty prefix matches every key that has at least one character, so the expected list is
  // worked out from the index itself and holds for whatever the shipped catalog adds.
  std::vector<ClassStruct*> creatable;
  for (const auto& entry : classes.m_classes)
    if (entry.second->canNew && !entry.first.empty()) creatable.push_back(entry.second);
  EXPECT_EQ(classes.GetClassVecByName(""), creatable);
}

// A name that is not in a table gives an empty string, not an error, and the two return tables do
// not fall back on each other: "QxAlpha.top" has a class and no base type.
TEST_F(Registries, ReturnTypeAndCallbackTables) {
  classes.AddCatalogReturnTypes(kQxReturnClasses, kQxReturnBaseTypes, kQxCallbacks);
  EXPECT_EQ(classes.GetFuncReturnType("QxAlpha.top"), "QxAlpha");
  EXPECT_EQ(classes.GetFuncReturnType("qxgeo::origin"), "Map");
  EXPECT_EQ(classes.GetFuncReturnType("QxAlpha.nothing"), "");
  EXPECT_EQ(classes.GetFuncReturnType("qxalpha.top"), "");
  EXPECT_EQ(classes.GetFuncReturnBaseType("QxAlpha.find"), "int");
  EXPECT_EQ(classes.GetFuncReturnBaseType("QxAlpha.top"), "");

  // A callback row is matched by its name and its number of parameters, here 2; a count of 1 or -1
  // gives null.
  ClassFuncParmType* row = classes.GetClassFuncParmType("QxAction", 2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->parmTypes, (Texts{"QxRequest", "QxResponse"}));
  EXPECT_EQ(classes.GetClassFuncParmType("QxAction", 1), nullptr);
  EXPECT_EQ(classes.GetClassFuncParmType("QxAction", -1), nullptr);
  EXPECT_EQ(classes.GetClassFuncParmType("qxaction", 2), nullptr);
}

// Owner names are a default for what the tables leave open, so a value set earlier has to survive
// the fill.
TEST_F(Registries, OwnerNamesAreFilledOnlyWhereEmpty) {
  classes.AddCatalogClasses(kQxRegistryClasses);
  ClassStruct* alpha = classes.GetClass("QxAlpha");
  alpha->methods[0].className = "Other";
  // Indexing the map creates both properties: "p" is left without classes and gets its owner's
  // name, "q" has one and keeps it.
  alpha->properties["p"].name = "p";
  alpha->properties["q"].classNames = {"Map"};
  classes.FillOwnerNames();
  EXPECT_EQ(alpha->methods[0].className, "Other");
  EXPECT_EQ(alpha->methods[1].className, "QxAlpha");
  EXPECT_EQ(alpha->properties["p"].classNames, Texts{"QxAlpha"});
  EXPECT_EQ(alpha->properties["q"].classNames, Texts{"Map"});

  // The same for a property that comes from a table.
  constexpr CatalogProperty kProperties[] = {{"length", "", "int", ""}, {"owner", "Map", "", ""}};
  const CatalogClass withProperties[] = {{"QxProps", false, "", {}, {}, "", kProperties}};
  classes.AddCatalogClasses(withProperties);
  classes.FillOwnerNames();
  ClassStruct* props = classes.GetClass("QxProps");
  ASSERT_NE(props, nullptr);
  // The base type "int" does not count as filled: the check looks at the class names alone, so
  // "length" gets its owner's name all the same.
  EXPECT_EQ(props->GetProperty("length")->classNames, Texts{"QxProps"});
  EXPECT_EQ(props->GetProperty("owner")->classNames, Texts{"Map"});
}

// Module names and function names are matched with case. The functions of a module are reached
// through its record and do not become global functions, which is why "dist" is not found at the
// end.
TEST_F(Registries, ModuleLookupsAndGlobalFunctions) {
  ModuleStruct* geo = modules.NewModule(kQxGeo);
  modules.StoreModule(geo);
  EXPECT_EQ(modules.GetModule("qxgeo"), geo);
  EXPECT_EQ(modules.GetModule("QxGeo"), nullptr);
  EXPECT_EQ(geo->GetNameFunc("dist"), &geo->funcs[0]);

  modules.AddGlobeFuncs(kQxGlobals);
  FuncStruct* len = modules.GetGlobeFunc("qxlen");
  ASSERT_NE(len, nullptr);
  EXPECT_EQ(len->doc, "Second definition.");  // the later definition replaces the earlier whole
  EXPECT_EQ(len->parms, (Texts{"str", "from"}));
  EXPECT_EQ(len->returnBaseTypes, Texts{"long"});
  EXPECT_EQ(modules.GetGlobeFunc("QxLen"), nullptr);
  EXPECT_EQ(modules.GetGlobeFunc("dist"), nullptr);
  EXPECT_EQ(modules.GetGlobeFunc("qxgeo"), nullptr);
}

// The module's class takes over the key from the preliminary record. What the index then holds
// must be the address of the record inside the module's map, because the module's functions and
// later changes work on that one; a copy would drift apart from it.
TEST_F(Registries, AModuleClassReplacesTheClassCatalogsEntryByItsOwnAddress) {
  classes.AddCatalogClasses(kQxLogPreliminary);
  ClassStruct* preliminary = classes.GetClass("qxlog::Logger");
  ASSERT_NE(preliminary, nullptr);
  EXPECT_EQ(preliminary->name, "qxlog::Logger");

  ModuleStruct* log = modules.NewModule(kQxLog);
  // Registered before the module is stored. The address stays good because a std::map does not
  // move its elements and StoreModule keeps the same module record.
  ClassStruct* logger = modules.AddModuleClass(log, kQxLogLogger);
  modules.StoreModule(log);

  ASSERT_EQ(log->classes.count("Logger"), 1u);
  EXPECT_EQ(logger, &log->classes["Logger"]);
  EXPECT_EQ(classes.GetClass("qxlog::Logger"), logger);
  EXPECT_EQ(logger->name, "Logger");
  EXPECT_EQ(logger->moduleName, "qxlog");
  EXPECT_EQ(logger->nameStartCol, -1);
  EXPECT_EQ(logger->imports, Texts{"lib/qxlog"});
  EXPECT_EQ(classes.GetClass("Logger"), nullptr);
  // The preliminary record could not be created with new and would have been left out of this
  // list, so the hit shows that the replacement is in the index.
  EXPECT_EQ(Names(classes.GetClassVecByName("qxlog::")), Texts{"Logger"});

  // Registered again under the same short name: same address, fresh content.
  modules.AddModuleClass(log, kQxLogLogger);
  EXPECT_EQ(classes.GetClass("qxlog::Logger"), logger);
  // Four methods and not eight: the record is emptied before it is filled again.
  EXPECT_EQ(logger->methods.size(), 4u);
}

// A change of locale keeps everything that was added, whereas "_init_" brings back the shipped
// catalog, in which the test's own entries are absent.
TEST_F(Registries, OnlyTheInitLocaleRebuilds) {
  classes.AddCatalogClasses(kQxRegistryClasses);
  modules.StoreModule(modules.NewModule(kQxGeo));
  classes.Init("en_US");
  modules.Init("en_US");
  EXPECT_EQ(classes.m_locale, "en_US");
  EXPECT_EQ(modules.m_locale, "en_US");
  EXPECT_NE(classes.GetClass("QxAlpha"), nullptr);
  EXPECT_NE(modules.GetModule("qxgeo"), nullptr);

  classes.Init("_init_");
  modules.Init("_init_");
  EXPECT_EQ(classes.GetClass("QxAlpha"), nullptr);
  EXPECT_EQ(modules.GetModule("qxgeo"), nullptr);
}

// Rebuilding the classes drops the entries of module classes too, and rebuilding the modules
// registers the shipped ones again. The keys are therefore compared after both have run, in this
// order; between the two calls the index is incomplete.
TEST_F(Registries, ARebuildInMainsOrderGivesTheSameCatalog) {
  // Taken before the test adds its own entries, so an entry that outlives the rebuild shows up as
  // a difference.
  const std::vector<std::string> keys = Keys(classes);
  const size_t moduleCount = modules.m_modules.size();

  classes.AddCatalogClasses(kQxLogPreliminary);
  ModuleStruct* log = modules.NewModule(kQxLog);
  modules.AddModuleClass(log, kQxLogLogger);
  modules.StoreModule(log);
  classes.AddCatalogReturnTypes({}, kQxReturnBaseTypes, kQxCallbacks);
  modules.AddGlobeFuncs(kQxGlobals);

  classes.Init("_init_");
  EXPECT_EQ(classes.GetClass("qxlog::Logger"), nullptr);  // dropped, not freed: the module owns it
  EXPECT_EQ(classes.GetClassFuncParmType("QxAction", 2), nullptr);
  modules.Init("_init_");

  EXPECT_EQ(Keys(classes), keys);
  EXPECT_EQ(modules.m_modules.size(), moduleCount);
  // Neither rebuild empties these two tables.
  EXPECT_EQ(classes.GetFuncReturnBaseType("QxAlpha.find"), "int");
  EXPECT_NE(modules.GetGlobeFunc("qxlen"), nullptr);

  // Every entry that points at a module class points into the new modules.
  for (const auto& entry : classes.m_classes) {
    // For "qxlog::Logger" the separator is at 5, so the module is "qxlog" and the class name
    // starts at 7.
    size_t sep = entry.first.find("::");
    if (sep == std::string::npos) continue;
    ModuleStruct* module = modules.GetModule(entry.first.substr(0, sep));
    // A key may name a module, or below a class, that the registry does not hold; such an entry
    // belongs to the class catalog and is passed over.
    if (!module) continue;
    ClassStruct* cls = module->GetCls(entry.first.substr(sep + 2));
    if (cls) {
      EXPECT_EQ(entry.second, cls) << entry.first;
    }
  }
}

// Here the modules are rebuilt while the class registry stays as it is. Each freed module has to
// take its classes out of the index first, or the index would keep a dangling address. The
// preliminary record does not return to the key either, so the lookup gives null.
TEST_F(Registries, AModuleRebuildOnItsOwnLeavesNoEntryPointingIntoFreedModules) {
  classes.AddCatalogClasses(kQxLogPreliminary);
  ModuleStruct* log = modules.NewModule(kQxLog);
  modules.AddModuleClass(log, kQxLogLogger);
  modules.StoreModule(log);
  ASSERT_NE(classes.GetClass("qxlog::Logger"), nullptr);

  modules.Init("_init_");
  EXPECT_EQ(classes.GetClass("qxlog::Logger"), nullptr);
  // Reading every record through the index touches no freed memory.
  for (const auto& entry : classes.m_classes)
    EXPECT_FALSE(entry.second->name.empty()) << entry.first;
  // The class catalog's own record, replaced earlier, is still freed once:
  // by the next class rebuild here, and by the destructor otherwise.
  classes.Init("_init_");
}

// The second module is given no class on purpose: the key must then be gone from the index, since
// the record it pointed at was freed with the first module. From that call on neither `first` nor
// its class may be touched.
TEST_F(Registries, StoringAModuleUnderATakenNameFreesTheOldOneSoundly) {
  ModuleStruct* first = modules.NewModule(kQxLog);
  modules.AddModuleClass(first, kQxLogLogger);
  modules.StoreModule(first);
  ModuleStruct* second = modules.NewModule(kQxLog);
  modules.StoreModule(second);
  EXPECT_EQ(modules.GetModule("qxlog"), second);
  EXPECT_EQ(classes.GetClass("qxlog::Logger"), nullptr);
  // Without a check for the same address this call would free the record and then store it.
  modules.StoreModule(second);  // storing the same record again keeps it
  EXPECT_EQ(modules.GetModule("qxlog"), second);
}

// Covers both ends of a registry's life: the static pointers go back to null on destruction, and a
// module registry can be built and used when there is no class registry at all.
TEST(RegistryLifetime, ADestroyedRegistryIsNoLongerReachable) {
  Restore<NormalClass*> savedClasses(NormalClass::m_pThis);
  Restore<NormalModule*> savedModules(NormalModule::m_pThis);
  {
    // Declared in this order so that the modules are destroyed first, while the class registry
    // they have to clean up still exists.
    NormalClass classes;
    NormalModule modules;
    ModuleStruct* log = modules.NewModule(kQxLog);
    modules.AddModuleClass(log, kQxLogLogger);
    modules.StoreModule(log);
  }
  EXPECT_EQ(NormalClass::m_pThis, nullptr);
  EXPECT_EQ(NormalModule::m_pThis, nullptr);
  // Without a class registry a module class is simply not registered.
  NormalModule modules;
  // Ownership works the same without a class registry: the class lives in the module's map, and
  // the module belongs to the registry once it is stored.
  ModuleStruct* log = modules.NewModule(kQxLog);
  EXPECT_NE(modules.AddModuleClass(log, kQxLogLogger), nullptr);
  modules.StoreModule(log);
  // Null is accepted in both calls: adding a class to no module returns null, and storing no
  // module leaves the earlier one in place.
  EXPECT_EQ(modules.AddModuleClass(nullptr, kQxLogLogger), nullptr);
  modules.StoreModule(nullptr);
  EXPECT_EQ(modules.GetModule("qxlog"), log);
}

}  // namespace
