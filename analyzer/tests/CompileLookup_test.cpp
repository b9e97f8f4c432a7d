// Lookups by line and by name on the tables of one document. The tables are
// filled by hand so that each rule is tested on its own.

#include <gtest/gtest.h>

#include "Compile.h"

namespace {

template <class Record>
Record Ranged(const std::string& name, int startLine, int endLine) {
  Record r;
  r.name = name;
  r.startLine = startLine;
  r.endLine = endLine;
  return r;
}

ProStruct Var(const std::string& name, const std::string& doc = "") {
  ProStruct p;
  p.name = name;
  p.doc = doc;
  return p;
}

class CompileLookup : public ::testing::Test {
 protected:
  CompileLookup() : c(nullptr) {
    // Key order puts "B" after "A" although B encloses A.
    c.m_classes["B"] = Ranged<ClassStruct>("B", 0, 10);
    c.m_classes["A"] = Ranged<ClassStruct>("A", 5, 6);
    ClassStruct moduleClass = Ranged<ClassStruct>("C", 21, 23);
    moduleClass.moduleName = "M";
    c.m_classes["M::C"] = moduleClass;

    ModuleStruct first = Ranged<ModuleStruct>("M", 20, 25);
    first.classes["C"] = moduleClass;
    first.funcs.push_back(Ranged<FuncStruct>("g", 24, 24));
    ModuleStruct second = Ranged<ModuleStruct>("M", 30, 32);
    c.m_modules["M"] = {first, second};
    c.m_modules["K"] = {Ranged<ModuleStruct>("K", 40, 41)};

    c.m_globeFuncs["f"] = Ranged<FuncStruct>("f", 12, 14);
    c.m_globeFuncs["f"].locals["x"] = Var("x", "local x");
    c.m_globeFuncs["M::g"] = Ranged<FuncStruct>("g", 24, 24);

    c.m_globeVars["v"] = Var("v", "var v");
    c.m_globeConsts["v"] = Var("v", "const v");
    c.m_globeConsts["k"] = Var("k", "const k");
  }

  Compile c;
};

TEST_F(CompileLookup, LineClassIsTheFirstInKeyOrder) {
  ASSERT_NE(c.GetLineClass(5), nullptr);
  EXPECT_EQ(c.GetLineClass(5)->name, "A");
  EXPECT_EQ(c.GetLineClass(0)->name, "B");
  EXPECT_EQ(c.GetLineClass(10)->name, "B");
  EXPECT_EQ(c.GetLineClass(11), nullptr);
  // A class of a module takes part under its qualified key.
  EXPECT_EQ(c.GetLineClass(22), &c.m_classes["M::C"]);
}

TEST_F(CompileLookup, LineModuleWalksEveryDeclaration) {
  EXPECT_EQ(c.GetLineModule(20), &c.m_modules["M"][0]);
  EXPECT_EQ(c.GetLineModule(32), &c.m_modules["M"][1]);
  EXPECT_EQ(c.GetLineModule(41), &c.m_modules["K"][0]);
  EXPECT_EQ(c.GetLineModule(28), nullptr);
  EXPECT_EQ(c.GetLineModule(31), &c.m_modules["M"][1]);
  // The module's own copy of its class is found through the declaration.
  EXPECT_EQ(c.GetLineModule(22)->GetLineCls(22), &c.m_modules["M"][0].classes["C"]);
}

TEST_F(CompileLookup, LineFuncSeesGlobalAndModuleFunctions) {
  EXPECT_EQ(c.GetLineFunc(12), &c.m_globeFuncs["f"]);
  EXPECT_EQ(c.GetLineFunc(14), &c.m_globeFuncs["f"]);
  EXPECT_EQ(c.GetLineFunc(24), &c.m_globeFuncs["M::g"]);
  EXPECT_EQ(c.GetLineFunc(15), nullptr);
}

TEST_F(CompileLookup, ByName) {
  EXPECT_EQ(c.GetGlobeFunc("M::g"), &c.m_globeFuncs["M::g"]);
  EXPECT_EQ(c.GetGlobeFunc("g"), nullptr);
  ASSERT_NE(c.GetModule("M"), nullptr);
  EXPECT_EQ(c.GetModule("M")->size(), 2u);
  EXPECT_EQ(c.GetModule("m"), nullptr);
  EXPECT_EQ(c.GetClass("M::C"), &c.m_classes["M::C"]);
  EXPECT_EQ(c.GetClass("C"), nullptr);
  // A variable comes before a constant of the same name.
  EXPECT_EQ(c.GetGlobeProperty("v")->doc, "var v");
  EXPECT_EQ(c.GetGlobeProperty("k")->doc, "const k");
  EXPECT_EQ(c.GetGlobeProperty("x"), nullptr);
  EXPECT_EQ(c.GetFuncProperty("f", "x")->doc, "local x");
  EXPECT_EQ(c.GetFuncProperty("f", "y"), nullptr);
  EXPECT_EQ(c.GetFuncProperty("h", "x"), nullptr);
}

TEST_F(CompileLookup, CompilePropertyFollowsTheParseContext) {
  FuncStruct method;
  method.locals["a"] = Var("a", "local a");
  ClassStruct cls;
  cls.properties["a"] = Var("a", "property a");
  cls.properties["p"] = Var("p", "property p");
  c.m_globeVars["p"] = Var("p", "global p");

  // Outside every body: the global variables only, constants not consulted.
  EXPECT_EQ(c.GetCompileProperty("v")->doc, "var v");
  EXPECT_EQ(c.GetCompileProperty("k"), nullptr);
  EXPECT_EQ(c.GetCompileProperty("a"), nullptr);

  c.m_curClass = &cls;
  EXPECT_EQ(c.GetCompileProperty("a")->doc, "property a");
  c.m_curFunc = &method;
  EXPECT_EQ(c.GetCompileProperty("a")->doc, "local a");
  EXPECT_EQ(c.GetCompileProperty("p")->doc, "property p");
  EXPECT_EQ(c.GetCompileProperty("v")->doc, "var v");
  c.m_curFunc = nullptr;
  c.m_curClass = nullptr;
}

TEST_F(CompileLookup, ClearEmptiesTheTables) {
  c.Clear();
  EXPECT_EQ(c.GetLineClass(5), nullptr);
  EXPECT_EQ(c.GetModule("M"), nullptr);
  EXPECT_EQ(c.GetGlobeProperty("v"), nullptr);
}

}  // namespace
