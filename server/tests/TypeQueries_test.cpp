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

}  // namespace
