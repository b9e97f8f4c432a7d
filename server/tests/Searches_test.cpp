// Searches beyond one document: a document's import graph (itself first,
// then each import with everything it reaches, depth first, each document
// once) and every document of the workspace in path order.
#include <pthread.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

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

// Hover, definition and completion of «M::…» read a module's declarations
// from the document's imports; only a module none of them declares is
// looked for in every document.
TEST_F(Searches, AModuleOfTheImportsElseOfEveryDocument) {
  dir.Write("lib.ov", "module util { var c; }\n");
  Open("main.ov", "import lib;\n");
  Open("other.ov", "module util { var d; }\nmodule solo { var e; }\n");
  CodeFile* main = File("main.ov");
  std::vector<ModuleStruct*> util = ws->ScriptModules(*main, "util");
  ASSERT_EQ(util.size(), 1u);
  EXPECT_EQ(util[0]->file, File("lib.ov"));
  std::vector<ModuleStruct*> solo = ws->ScriptModules(*main, "solo");
  ASSERT_EQ(solo.size(), 1u);
  EXPECT_EQ(solo[0]->file, File("other.ov"));
  EXPECT_TRUE(ws->ScriptModules(*main, "none").empty());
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

// The table of every class that member completion builds once per request
// (each document of the workspace in path order with its imports, one
// visited set, the first class of each key kept) finds for every key what
// the workspace's search finds, over many documents that import each other
// and declare the same names, also after a document changed.
TEST_F(Searches, TheTableOfEveryClassFindsWhatTheSearchFinds) {
  const int kDocs = 40;
  auto name = [](int i) { return "d" + std::to_string(i / 10) + std::to_string(i % 10); };
  auto text = [&](int i, int salt) {
    return "import " + name((i * 7 + 3) % kDocs) + ";\nimport " + name((i * 11 + salt) % kDocs) +
           ";\nclass C" + std::to_string((i + salt) % 9) + " {}\nclass K" + std::to_string(i % 13) +
           " {}\nmodule M" + std::to_string(i % 3) + " {\n  class C" + std::to_string(i % 5) +
           " {}\n}\n";
  };
  for (int i = 0; i < kDocs; ++i) dir.Write(name(i) + ".ov", text(i, 0));
  for (int i = kDocs - 1; i >= 0; i -= 3) Open(name(i) + ".ov", text(i, 0));
  std::vector<std::string> keys = {"None", "M0::None"};
  for (int n = 0; n < 13; ++n) {
    keys.push_back("C" + std::to_string(n));
    keys.push_back("K" + std::to_string(n));
    for (int m = 0; m < 3; ++m) keys.push_back("M" + std::to_string(m) + "::C" + std::to_string(n));
  }
  for (int salt : {0, 5}) {
    if (salt) Change(Uri(name(7) + ".ov"), text(7, salt));
    std::unordered_map<std::string_view, ClassStruct*> table;
    std::set<CodeFile*> collected;
    for (auto& entry : ws->m_files) entry.second->CollectImportClasses(table, collected);
    size_t found = 0;
    for (const std::string& key : keys) {
      std::set<CodeFile*> visited;
      CodeFile* where = nullptr;
      auto it = table.find(key);
      found += it != table.end();
      EXPECT_EQ(it == table.end() ? nullptr : it->second, ws->GetImportClass(key, where, visited))
          << key << " " << salt;
    }
    EXPECT_EQ(found, 9 + 13 + 3 * 5u) << salt;  // C0..C8, K0..K12, M0..M2::C0..C4
  }
}

// Runs `run` on a thread of its own whose stack holds `bytes`, so that a
// walk that recursed once per document of a long chain would overflow it
// here instead of only with a chain far longer than a test builds.
void OnStackOf(size_t bytes, const std::function<void()>& run) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&run)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// A chain of a thousand documents, each importing the next: the
// completion lists that reach the end of it walk it without a stack frame
// per document.
TEST(ImportChain, ALongChainIsListedWithoutRecursion) {
  const int kChain = 1000;
  std::vector<std::unique_ptr<CodeFile>> chain;
  for (int i = 0; i < kChain; ++i) chain.emplace_back(new CodeFile());
  chain.back()->Init("var lastOne;\nclass LastOne {}\n", 1);
  for (int i = 0; i + 1 < kChain; ++i) chain[i]->m_importFiles = {chain[i + 1].get()};
  std::vector<CompletionItem> globals, classes;
  OnStackOf(32 * 1024, [&] {
    std::set<CodeFile*> visited;
    chain.front()->AddGlobeCompletion(globals, visited);
    visited.clear();
    chain.front()->AddClassCompletionByStr("La", "", classes, visited);
  });
  ASSERT_EQ(globals.size(), 1u);
  EXPECT_EQ(globals[0].label, "lastOne");
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].label, "new LastOne()");
}

}  // namespace
