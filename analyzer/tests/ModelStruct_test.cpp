// The records of the symbol model: defaults, value semantics, and the
// lookups by line and by name (first match in the container's order).

#include "ModelStruct.h"

#include <gtest/gtest.h>

#include "CompileState.h"

namespace {

// The line range is inclusive at both ends, and parms, locals and columns keep their defaults
// until a test fills them.
FuncStruct Func(const std::string& name, int startLine, int endLine) {
  FuncStruct f;
  f.name = name;
  f.startLine = startLine;
  f.endLine = endLine;
  return f;
}

// Column 6 is where a name stands after "class " at the start of a line, and it differs from the
// -1 of a fresh record.
ClassStruct Class(const std::string& name, int startLine, int endLine) {
  ClassStruct c;
  c.name = name;
  c.startLine = startLine;
  c.endLine = endLine;
  c.nameStartCol = 6;
  return c;
}

// With only the name set, the class names and the declaration lists start out empty, which the
// tests of AddClassName and GetMinLine rely on.
ProStruct Pro(const std::string& name) {
  ProStruct p;
  p.name = name;
  return p;
}

TEST(ModelStruct, FreshRecordsHoldTheirDefaults) {
  ClassStruct c;
  EXPECT_TRUE(c.canNew);
  // -1 is no column, so a class whose name was never placed can be told from one named at column
  // 0; functions and modules start at 0 and lack that distinction.
  EXPECT_EQ(c.nameStartCol, -1);
  EXPECT_EQ(c.startLine, 0);
  EXPECT_EQ(c.endLine, 0);
  EXPECT_EQ(c.nameEndCol, 0);
  EXPECT_EQ(c.curAccess, 0);
  EXPECT_TRUE(c.ctorDocs.empty() && c.ctorParms.empty() && c.methods.empty());

  FuncStruct f;
  EXPECT_EQ(f.startLine, 0);
  EXPECT_EQ(f.endLine, 0);
  EXPECT_EQ(f.nameStartCol, 0);
  EXPECT_EQ(f.nameEndCol, 0);
  EXPECT_EQ(f.access, 0);
  EXPECT_TRUE(f.name.empty() && f.parms.empty() && f.locals.empty());

  ModuleStruct m;
  EXPECT_EQ(m.file, nullptr);
  EXPECT_EQ(m.startLine, 0);
  EXPECT_EQ(m.nameStartCol, 0);

  ProStruct p;
  EXPECT_FALSE(p.isDeclared);
  EXPECT_FALSE(p.isConst);

  // Three different numbers, so that two swapped constructor arguments would show.
  ErrorStruct e(3, 4, 9, "missing expression");
  EXPECT_EQ(e.line, 3);
  EXPECT_EQ(e.startCol, 4);
  EXPECT_EQ(e.endCol, 9);
  EXPECT_EQ(e.message, "missing expression");

  ImportStruct i{2, "lib/net"};
  EXPECT_EQ(i.line, 2);
  EXPECT_EQ(i.name, "lib/net");

  // The numbers themselves are pinned, so a renumbering fails here; the access fields checked
  // above start at 0, which is none of the three.
  EXPECT_EQ(CS_PUBLIC, 85);
  EXPECT_EQ(CS_PRIVATE, 86);
  EXPECT_EQ(CS_PROTECTED, 87);
}

TEST(ModelStruct, CopiesShareNothingAndSelfAssignmentKeepsTheRecord) {
  ModuleStruct m;
  m.name = "geo";
  ClassStruct c = Class("Circle", 1, 5);
  c.methods.push_back(Func("area", 2, 4));
  c.methods[0].locals["r"] = Pro("r");
  m.classes["Circle"] = c;
  m.funcs.push_back(Func("f", 6, 7));

  ModuleStruct copy = m;
  // The change goes through a map, a vector, another map and a vector, so storage shared at any of
  // these levels would show up in m.
  copy.classes["Circle"].methods[0].locals["r"].classNames.push_back("Map");
  copy.funcs[0].name = "g";
  EXPECT_TRUE(m.classes["Circle"].methods[0].locals["r"].classNames.empty());
  EXPECT_EQ(m.funcs[0].name, "f");

  // The reference makes both sides of the assignment one object: an assignment that emptied its
  // target before copying would lose the name and the class.
  ModuleStruct& alias = m;
  m = alias;
  EXPECT_EQ(m.name, "geo");
  ASSERT_EQ(m.classes.count("Circle"), 1u);
  EXPECT_EQ(m.classes["Circle"].methods.size(), 1u);

  FuncStruct f = Func("f", 0, 1);
  f.parms = {"a", "b"};
  FuncStruct& fAlias = f;
  f = fAlias;
  EXPECT_EQ(f.parms.size(), 2u);

  // m.classes received a copy, so c still has its method to hand over here; c is not read again
  // after the move.
  ClassStruct moved = std::move(c);
  EXPECT_EQ(moved.name, "Circle");
  EXPECT_EQ(moved.methods.size(), 1u);
}

TEST(ModelStruct, ClassLookupsTakeTheFirstMatchNotTheInnermost) {
  ClassStruct c = Class("C", 0, 20);
  c.methods.push_back(Func("outer", 1, 10));
  c.methods.push_back(Func("inner", 3, 5));  // nested range, later in the list
  c.methods.push_back(Func("get", 11, 12));
  c.methods.push_back(Func("get", 13, 14));  // a repeated name
  c.properties["x"] = Pro("x");

  struct Case {
    int line;
    const char* want;  // null: nothing
  } cases[] = {{0, nullptr}, {1, "outer"}, {4, "outer"}, {10, "outer"}, {11, "get"}, {15, nullptr}};
  for (const Case& k : cases) {
    FuncStruct* got = c.GetLineFunc(k.line);
    if (!k.want) {
      EXPECT_EQ(got, nullptr) << "line " << k.line;
    } else {
      ASSERT_NE(got, nullptr) << "line " << k.line;
      EXPECT_EQ(got->name, k.want) << "line " << k.line;
    }
  }
  // Addresses are compared because both methods are named "get" and a name check could not tell
  // which was found.
  EXPECT_EQ(c.GetNameFunc("get"), &c.methods[2]);
  EXPECT_EQ(c.GetNameFunc("Get"), nullptr);
  EXPECT_EQ(c.GetProperty("x"), &c.properties["x"]);
  EXPECT_EQ(c.GetProperty("y"), nullptr);
}

TEST(ModelStruct, FunctionParametersAndLocals) {
  FuncStruct f = Func("add", 0, 3);
  f.parms = {"a", "b", "a"};
  // Parameters have an entry among the locals too, so GetProperty finds them there, while IsParm
  // searches parms alone.
  f.locals["a"] = Pro("a");
  f.locals["b"] = Pro("b");
  f.locals["tmp"] = Pro("tmp");

  // The result is a position with -1 for no match, so 0 is a hit and must not be tested as a truth
  // value.
  EXPECT_EQ(f.IsParm("a"), 0);  // the first of two
  EXPECT_EQ(f.IsParm("b"), 1);
  EXPECT_EQ(f.IsParm("tmp"), -1);  // a local, no parameter
  EXPECT_EQ(f.IsParm("A"), -1);
  ASSERT_NE(f.GetProperty("tmp"), nullptr);
  EXPECT_EQ(f.GetProperty("tmp")->name, "tmp");
  EXPECT_EQ(f.GetProperty("a"), &f.locals["a"]);
  EXPECT_EQ(f.GetProperty("c"), nullptr);
}

TEST(ModelStruct, ModuleLookups) {
  ModuleStruct m;
  m.name = "M";
  m.startLine = 0;
  m.endLine = 30;
  m.funcs.push_back(Func("f", 2, 8));
  m.funcs.push_back(Func("g", 4, 6));
  m.funcs.push_back(Func("f", 9, 9));
  m.classes["B"] = Class("B", 10, 20);
  m.classes["A"] = Class("A", 12, 14);  // first in key order although nested in B
  m.vars["v"] = Pro("v");
  m.consts["v"] = Pro("v");
  m.consts["K"] = Pro("K");

  EXPECT_EQ(m.GetLineFunc(5), &m.funcs[0]);
  EXPECT_EQ(m.GetLineFunc(8), &m.funcs[0]);  // the end line belongs to the range
  EXPECT_EQ(m.GetLineFunc(9), &m.funcs[2]);
  EXPECT_EQ(m.GetLineFunc(1), nullptr);
  EXPECT_EQ(m.GetNameFunc("f"), &m.funcs[0]);
  EXPECT_EQ(m.GetNameFunc("h"), nullptr);

  EXPECT_EQ(m.GetLineCls(13), &m.classes["A"]);
  EXPECT_EQ(m.GetLineCls(10), &m.classes["B"]);  // the start line belongs to the range
  EXPECT_EQ(m.GetLineCls(20), &m.classes["B"]);
  EXPECT_EQ(m.GetLineCls(21), nullptr);
  EXPECT_EQ(m.GetCls("A"), &m.classes["A"]);
  // Classes are keyed by their bare name inside the module, so the qualified form finds nothing.
  EXPECT_EQ(m.GetCls("M::A"), nullptr);

  EXPECT_EQ(m.GetProperty("v"), &m.vars["v"]);  // the variable before the constant
  EXPECT_EQ(m.GetProperty("K"), &m.consts["K"]);
  EXPECT_EQ(m.GetProperty("k"), nullptr);
}

TEST(ModelStruct, AddClassNameKeepsFirstOrderWithoutDuplicates) {
  ProStruct p = Pro("x");
  p.AddClassName("Map");
  p.AddClassName("Array");
  // The repeat neither adds an entry nor moves the first one; "map" below counts as a different
  // name because case matters.
  p.AddClassName("Map");
  p.AddClassName("map");
  EXPECT_EQ(p.classNames, (std::vector<std::string>{"Map", "Array", "map"}));
}

// A variable declared on lines 3, 10 and 20 (recorded in that order).
TEST(ModelStruct, GetMinLineTakesTheLastDeclarationAtOrBeforeTheLine) {
  ProStruct p = Pro("v");
  // The three lists are parallel: one index describes one declaration.
  p.lines = {3, 10, 20};
  p.startCols = {4, 8, 12};
  p.endCols = {5, 9, 13};
  struct Case {
    int line, wantLine, wantStart, wantEnd;
  } cases[] = {
      {12, 10, 8, 9}, {2, 3, 4, 5},  {25, 20, 12, 13},
      {10, 10, 8, 9}, {-7, 3, 4, 5},  // before every declaration: the first
  };
  for (const Case& c : cases) {
    // GetMinLine takes the line to search from in `line` and overwrites it with the declaration's
    // line, hence the copy. For 12 the walk from the end skips 20 and stops at 10, giving columns
    // 8 and 9.
    int line = c.line, start = -1, end = -1;
    EXPECT_TRUE(p.GetMinLine(line, start, end));
    EXPECT_EQ(line, c.wantLine) << c.line;
    EXPECT_EQ(start, c.wantStart) << c.line;
    EXPECT_EQ(end, c.wantEnd) << c.line;
  }

  // Recorded out of line order: the walk goes by record, from the last.
  p.lines = {9, 4};
  // Both 9 and 4 are at or before 12; 4 is recorded last, so it is taken although 9 is nearer.
  int line = 12, start = 0, end = 0;
  p.GetMinLine(line, start, end);
  EXPECT_EQ(line, 4);

  // Nothing recorded, or lists of unequal length: nothing read past them.
  ProStruct none = Pro("w");
  line = 5, start = 1, end = 2;
  // A false result leaves all three arguments as they were, and the next call relies on `line`
  // still being 5.
  EXPECT_FALSE(none.GetMinLine(line, start, end));
  EXPECT_EQ(line, 5);
  EXPECT_EQ(start, 1);
  none.lines = {1, 2};
  none.startCols = {0};
  none.endCols = {3, 4};
  // Both lines are before 5, but the second has no start column, so only the first record,
  // complete in all three lists, can be taken.
  EXPECT_TRUE(none.GetMinLine(line, start, end));
  EXPECT_EQ(line, 1);
}

}  // namespace
