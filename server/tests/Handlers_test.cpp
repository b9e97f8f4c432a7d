#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "DocumentUri.h"
#include "InitializeHandle.h"
#include "OVLanguageServer.h"
#include "OVWorkSpace.h"
#include "SavedWorkSpace.h"
#include "ServerOutput.h"
#include "TempDir.h"
#include "textDocumentHandle.h"

namespace {

// Runs one handler on the g_WorkSpace with a message given as JSON text and
// returns what it sent; g_WorkSpace is as it was after the test.
class HandlerTest : public ::testing::Test {
 protected:
  std::string Run(IHandle& handler, const std::string& json) { return m_output.Run(handler, json); }
  std::string Uri(const std::string& rel) { return DocumentUri::FromPath(dir.path() + "/" + rel); }
  CodeFile* File(const std::string& rel) {
    return g_WorkSpace.GetCodeFile(dir.path() + "/" + rel, false);
  }
  std::string OpenJson(const std::string& uri, const std::string& docMembers) {
    return "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/"
           "didOpen\",\"params\":{\"textDocument\":{\"uri\":\"" +
           uri + "\"" + docMembers + "}}}";
  }
  std::string ChangeJson(const std::string& uri, const std::string& rest) {
    return "{\"method\":\"textDocument/didChange\",\"params\":{\"textDocument\":{\"uri\":\"" + uri +
           "\"" + rest + "}}";
  }

  TempDir dir;
  textDocument::didOpen open;
  textDocument::didChange change;
  InitializeHandle initialize;

 private:
  ServerOutput m_output;
  SavedWorkSpace m_saved;
};

}  // namespace

TEST_F(HandlerTest, DidOpenNeedsUriVersionAndText) {
  std::string uri = Uri("a.ov");
  EXPECT_EQ(Run(open, OpenJson(uri, ",\"version\":1")), "");
  EXPECT_EQ(Run(open, OpenJson(uri, ",\"text\":\"x\"")), "");
  EXPECT_EQ(Run(open, "{\"params\":{\"textDocument\":{\"uri\":5,\"version\":1,\"text\":\"x\"}}}"),
            "");
  EXPECT_EQ(Run(open, "{\"method\":\"textDocument/didOpen\"}"), "");
  EXPECT_EQ(File("a.ov"), nullptr);

  std::string sent = Run(open, OpenJson(uri, ",\"version\":\"7\",\"text\":\"x = 1;\\n\""));
  EXPECT_NE(sent.find("missing ';'"), std::string::npos);
  ASSERT_NE(File("a.ov"), nullptr);
}

TEST_F(HandlerTest, DidOpenKeepsNulBytesOfTheText) {
  std::string sent = Run(
      open, OpenJson(Uri("n.ov"), ",\"version\":1,\"text\":\"var a;\\u0000// tail\\nvar b;\\n\""));
  ASSERT_NE(File("n.ov"), nullptr);
  EXPECT_EQ(File("n.ov")->m_text, std::string("var a;\0// tail\nvar b;\n", 22));
  EXPECT_NE(sent.find("publishDiagnostics"), std::string::npos);
}

TEST_F(HandlerTest, DidChangeAppliesItsChangesInOrder) {
  std::string uri = Uri("c.ov");
  Run(open, OpenJson(uri, ",\"version\":1,\"text\":\"var a;\\n\""));
  // The last whole text is the document.
  std::string sent = Run(
      change,
      ChangeJson(
          uri,
          ",\"version\":2},\"contentChanges\":[{\"text\":\"var z;\"},{\"text\":\"x = 1;\\n\"}]"));
  EXPECT_EQ(File("c.ov")->m_text, "x = 1;\n");
  EXPECT_NE(sent.find("missing ';'"), std::string::npos);

  // nothing happens without changes, a version or a uri
  EXPECT_EQ(Run(change, ChangeJson(uri, ",\"version\":3},\"contentChanges\":[]")), "");
  EXPECT_EQ(Run(change, ChangeJson(uri, ",\"version\":3}")), "");
  EXPECT_EQ(Run(change, ChangeJson(uri, "},\"contentChanges\":[{\"text\":\"var q;\"}]")), "");
  EXPECT_EQ(
      Run(change,
          "{\"params\":{\"textDocument\":{\"version\":3},\"contentChanges\":[{\"text\":\"q\"}]}}"),
      "");
  EXPECT_EQ(
      Run(change, ChangeJson(uri, ",\"version\":3},\"contentChanges\":{\"text\":\"var q;\"}")), "");
  EXPECT_EQ(File("c.ov")->m_text, "x = 1;\n");

  // a change with a range replaces that range
  sent = Run(change, ChangeJson(uri,
                                ",\"version\":3},\"contentChanges\":[{\"range\":{\"start\":{"
                                "\"line\":0,\"character\":0},\"end\":{\"line\":0,\"character\":1}}"
                                ",\"rangeLength\":1,\"text\":\"var y\"}]"));
  EXPECT_EQ(File("c.ov")->m_text, "var y = 1;\n");
  EXPECT_NE(sent.find("\"diagnostics\":[]"), std::string::npos);

  // an element that is not an object is a change with an empty text
  sent = Run(change, ChangeJson(uri, ",\"version\":4},\"contentChanges\":[5]"));
  EXPECT_EQ(File("c.ov")->m_text, "");
  EXPECT_NE(sent.find("\"diagnostics\":[]"), std::string::npos);
}

TEST_F(HandlerTest, InitializeTakesTheRootFromRootUriElseRootPath) {
  g_WorkSpace.m_workFolder.clear();
  std::string sent =
      Run(initialize, "{\"id\":3,\"method\":\"initialize\",\"params\":{\"rootUri\":\"" +
                          DocumentUri::FromPath(dir.path() + "/my root") +
                          "\",\"rootPath\":\"/elsewhere\"}}");
  EXPECT_EQ(g_WorkSpace.m_workFolder, dir.path() + "/my root");
  EXPECT_NE(sent.find("\"id\":3"), std::string::npos);
  EXPECT_NE(sent.find("\"textDocumentSync\":1"), std::string::npos);

  g_WorkSpace.m_workFolder.clear();
  Run(initialize,
      "{\"id\":4,\"params\":{\"rootUri\":\"untitled:x\",\"rootPath\":\"/else/where\"}}");
  EXPECT_EQ(g_WorkSpace.m_workFolder, "/else/where");

  g_WorkSpace.m_workFolder.clear();
  Run(initialize, "{\"id\":5,\"params\":{\"rootUri\":\"file:\",\"rootPath\":\"rel/where\"}}");
  EXPECT_EQ(g_WorkSpace.m_workFolder, "rel/where");

  g_WorkSpace.m_workFolder.clear();
  Run(initialize, "{\"id\":6,\"params\":{\"rootUri\":null}}");
  EXPECT_EQ(g_WorkSpace.m_workFolder, "");

  sent = Run(initialize, "{\"id\":7}");
  EXPECT_NE(sent.find("\"capabilities\""), std::string::npos);
  EXPECT_NE(sent.find("\"id\":7"), std::string::npos);
}

TEST_F(HandlerTest, InitializeReadsWhetherTheClientExpandsSnippets) {
  struct {
    const char* capabilities;
    bool snippets;
  } cases[] = {
      {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":true}}}})", true},
      {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":false}}}})", false},
      {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":"true"}}}})", false},
      {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":1}}}})", false},
      {R"({"textDocument":{"completion":{"completionItem":{}}}})", false},
      {R"({"textDocument":{"completion":{"completionItem":[true]}}})", false},
      {R"({"textDocument":{}})", false},
      {"{}", false},
      {"null", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capabilities);
    g_WorkSpace.m_snippetSupport = !c.snippets;
    Run(initialize, std::string(R"({"id":1,"params":{"capabilities":)") + c.capabilities + "}}");
    EXPECT_EQ(g_WorkSpace.m_snippetSupport, c.snippets);
  }
  // A later "initialize" without "params" declares nothing.
  g_WorkSpace.m_snippetSupport = true;
  Run(initialize, R"({"id":2})");
  EXPECT_FALSE(g_WorkSpace.m_snippetSupport);
}
