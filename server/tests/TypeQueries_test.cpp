// Type inference across the workspace's documents: a name's facts are
// gathered from every document, and the guards that stop cycles are reopened
// only by ClearTypeFindSet.
#include "WorkSpaceFixture.h"

namespace {

class TypeQueryTest : public InferringWorkSpaceTest {
 protected:
  std::vector<std::string> VarTypes(const char* doc, std::string name) {
    std::vector<std::string> classes;
    File(doc)->m_compile.FindProStructType(name, classes, nullptr);
    return classes;
  }
};

TEST_F(TypeQueryTest, FactsOfOneNameAreGatheredFromEveryDocument) {
  Open("a.ov", "function make() { return new Shape(); }\n");
  Open("b.ov", "var s = make();\n");
  Open("c.ov", "function make() { return new Circle(); }\n");

  ws->ClearTypeFindSet();
  EXPECT_EQ(VarTypes("b.ov", "s"), (std::vector<std::string>{"Shape", "Circle"}));

  // The guards remember the names asked: without emptying them, nothing new.
  EXPECT_TRUE(VarTypes("b.ov", "s").empty());
  ws->ClearTypeFindSet();
  EXPECT_EQ(VarTypes("b.ov", "s"), (std::vector<std::string>{"Shape", "Circle"}));
}

TEST_F(TypeQueryTest, ACycleAcrossDocumentsEnds) {
  Open("a.ov", "function f() { return g(); }\nfunction h() { return new A(); }\n");
  Open("b.ov", "function g() { return f(); }\nvar x = f();\nfunction g2() { return h(); }\n");
  ws->ClearTypeFindSet();
  EXPECT_TRUE(VarTypes("b.ov", "x").empty());
}

// The workspace's queries append to the caller's lists only the names they
// do not hold yet, each once, after what they held (a hover card hands in
// its recorded types and relies on it).
TEST_F(TypeQueryTest, OnlyNamesTheListLacksAreAppendedEachOnce) {
  Open("a.ov", "function make() { return new Shape(); }\n");
  Open("b.ov", "function make() { return new Circle(); }\nfunction make() { return 1; }\n");
  Open("c.ov", "function make() { return new Shape(); }\nfunction make() { return 2; }\n");
  std::vector<std::string> classes = {"Circle", "Other", "Other"}, bases = {"int"};
  std::string name = "make";
  ws->ClearTypeFindSet();
  ws->FindFuncReturnType(name, classes, &bases);
  EXPECT_EQ(classes, (std::vector<std::string>{"Circle", "Other", "Other", "Shape"}));
  EXPECT_EQ(bases, std::vector<std::string>{"int"});
}

}  // namespace
