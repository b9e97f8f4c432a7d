// Searches beyond one document: a document's import graph (itself first,
// then each import with everything it reaches, depth first, each document
// once) and every document of the workspace in path order.
#include "WorkSpaceFixture.h"

namespace {

using Searches = WorkSpaceTest;

TEST_F(Searches, ImportsThatImportEachOtherAreSearchedOnceEach) {
  dir.Write("b.ov", "import a;\nclass B {}\n");
  Open("a.ov", "import b;\nclass A {}\n");
  CodeFile* a = File("a.ov");
  CodeFile* b = File("b.ov");
  ASSERT_EQ(b->m_importFiles, std::vector<CodeFile*>{a});

  for (CodeFile* start : {a, b}) {
    std::set<CodeFile*> visited;
    CodeFile* where = start;
    EXPECT_EQ(start->GetImportClass("Nowhere", where, visited), nullptr);
    EXPECT_EQ(where, start);  // nothing found: left alone
    EXPECT_EQ(visited, (std::set<CodeFile*>{a, b}));
  }
  std::set<CodeFile*> visited;
  CodeFile* where = nullptr;
  ClassStruct* found = b->GetImportClass("A", where, visited);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(where, a);
  EXPECT_EQ(found, a->m_compile.GetClass("A"));
}

TEST_F(Searches, DepthFirstInImportOrder) {
  dir.Write("first.ov", "import deep;\nclass Point { var x; }\n");
  dir.Write("deep.ov", "class Deep {}\nvar shared = 1;\nfunction f() {}\n");
  dir.Write("second.ov", "class Point {}\nclass Deep {}\nvar shared = 2;\nfunction f() {}\n");
  Open("main.ov", "import first;\nimport second;\n");
  CodeFile* main = File("main.ov");
  struct Case {
    const char* name;
    const char* where;
  } cases[] = {{"Point", "first.ov"}, {"Deep", "deep.ov"}};
  for (const Case& c : cases) {
    std::set<CodeFile*> visited;
    CodeFile* where = nullptr;
    EXPECT_NE(main->GetImportClass(c.name, where, visited), nullptr);
    EXPECT_EQ(where, File(c.where)) << c.name;
  }
  std::set<CodeFile*> visited;
  CodeFile* where = nullptr;
  ProStruct* shared = main->GetImportGlobePro("shared", where, visited);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(where, File("deep.ov"));
  visited.clear();
  where = nullptr;
  EXPECT_EQ(main->GetImportFunc("f", where, visited), File("deep.ov")->m_compile.GetGlobeFunc("f"));
  EXPECT_EQ(where, File("deep.ov"));
  // A visited document is not searched again.
  visited = {File("first.ov")};
  where = nullptr;
  EXPECT_NE(main->GetImportClass("Point", where, visited), nullptr);
  EXPECT_EQ(where, File("second.ov"));
}

TEST_F(Searches, EveryDeclarationOfAModuleInSearchOrder) {
  dir.Write("lib.ov", "module util { var c; }\n");
  Open("main.ov", "import lib;\nmodule util {\n var a;\n}\nmodule util { var b; }\n");
  std::vector<ModuleStruct*> modules;
  std::set<CodeFile*> visited;
  File("main.ov")->GetImportModule("util", modules, visited);
  ASSERT_EQ(modules.size(), 3u);
  EXPECT_NE(modules[0]->GetProperty("a"), nullptr);
  EXPECT_NE(modules[1]->GetProperty("b"), nullptr);
  EXPECT_NE(modules[2]->GetProperty("c"), nullptr);
  EXPECT_EQ(modules[2]->file, File("lib.ov"));

  // Across the workspace, each document once: lib.ov was reached from main.ov.
  Open("other.ov", "module util { var d; }\n");
  modules.clear();
  visited.clear();
  ws->FindModuleInAllFile("util", modules, visited);
  ASSERT_EQ(modules.size(), 4u);
  EXPECT_NE(modules[0]->GetProperty("c"), nullptr);  // "lib.ov" sorts first
  EXPECT_NE(modules[3]->GetProperty("d"), nullptr);
}

TEST_F(Searches, TheDocumentOfAnImportName) {
  dir.Write("x.ov", "");
  dir.Write("y.ov", "");
  dir.Write("z.ov", "import sub/w;\n");
  dir.Write("sub/w.ov", "");
  Open("main.ov", "import x;\nimport y;\nimport z;\n");
  CodeFile* main = File("main.ov");
  std::set<CodeFile*> visited;
  EXPECT_EQ(main->GetImportCodeFile("y", visited), File("y.ov"));
  visited.clear();
  EXPECT_EQ(main->GetImportCodeFile("sub/w", visited), File("sub/w.ov"));
  visited.clear();
  EXPECT_EQ(main->GetImportCodeFile("Y", visited), nullptr);
}

TEST_F(Searches, TheWorkspaceInPathOrderFirstHitWins) {
  Open("b.ov", "var g = 2;\nclass K {}\n");
  Open("a.ov", "var g = 1;\n");
  Open("c.ov", "class K {}\n");
  std::set<CodeFile*> visited;
  CodeFile* where = nullptr;
  EXPECT_EQ(ws->GetImportGlobePro("g", where, visited),
            File("a.ov")->m_compile.GetGlobeProperty("g"));
  EXPECT_EQ(where, File("a.ov"));
  visited.clear();
  EXPECT_NE(ws->GetImportClass("K", where, visited), nullptr);
  EXPECT_EQ(where, File("b.ov"));
  visited.clear();
  where = nullptr;
  EXPECT_EQ(ws->GetImportClass("None", where, visited), nullptr);
  EXPECT_EQ(where, nullptr);
  EXPECT_EQ(visited.size(), 3u);
}

}  // namespace
