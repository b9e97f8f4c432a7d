/*
 * Feeds JSON-RPC messages as raw text to the open, change, close, initialize and hover handlers,
 * and checks both the bytes they send back and the state they leave behind. A message passes
 * through Run() into one handler; what it changed is then read from g_WorkSpace or from the static
 * flag of the hover handler. Since the handlers share that state, a test opens a document before
 * it changes, hovers or closes it. Invalid messages are expected to send nothing and leave the
 * stored text alone. The text "x = 1;" serves as a document known to give a diagnostic.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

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
  // Builds the URI from the same path File() looks up, so a message and a lookup with one `rel`
  // mean one document.
  std::string Uri(const std::string& rel) { return DocumentUri::FromPath(dir.path() + "/" + rel); }
  // Gives null for a document that is not open, so a test asserts on it before the first use of
  // the pointer where opening is what it checks.
  CodeFile* File(const std::string& rel) {
    return g_WorkSpace.GetCodeFile(dir.path() + "/" + rel, false);
  }
  // `docMembers` goes right behind the uri's closing quote, inside "textDocument", so it must
  // begin with a comma.
  std::string OpenJson(const std::string& uri, const std::string& docMembers) {
    return "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/"
           "didOpen\",\"params\":{\"textDocument\":{\"uri\":\"" +
           uri + "\"" + docMembers + "}}}";
  }
  // Unlike in OpenJson(), `rest` must close the "textDocument" object itself, because
  // "contentChanges" is its sibling: `,"version":2},"contentChanges":[...]`. The tail here closes
  // only "params" and the message.
  std::string ChangeJson(const std::string& uri, const std::string& rest) {
    return "{\"method\":\"textDocument/didChange\",\"params\":{\"textDocument\":{\"uri\":\"" + uri +
           "\"" + rest + "}}";
  }

  // What "initialize" reads into `flag` from each case's capabilities
  // (JSON text); a later "initialize" without "params" declares nothing.
  struct Declared {
    const char* capabilities;
    // The value the flag must have after the "initialize".
    bool read;
  };
  void ExpectRead(bool& flag, const std::vector<Declared>& cases) {
    for (const Declared& c : cases) {
      SCOPED_TRACE(c.capabilities);
      // Starts from the opposite value, so an "initialize" that leaves the flag untouched fails
      // the case, also where false is expected.
      flag = !c.read;
      Run(initialize, std::string(R"({"id":1,"params":{"capabilities":)") + c.capabilities + "}}");
      EXPECT_EQ(flag, c.read);
    }
    // Set to true for the same reason: a client that declares nothing must reset what an earlier
    // one declared.
    flag = true;
    Run(initialize, R"({"id":2})");
    EXPECT_FALSE(flag);
  }

  TempDir dir;
  textDocument::didOpen open;
  textDocument::didChange change;
  InitializeHandle initialize;

 private:
  ServerOutput m_output;
  // No test calls it; its lifetime does the work. Being declared last, it is destroyed first,
  // while the folder and the handlers still exist.
  SavedWorkSpace m_saved;
};

}  // namespace

TEST_F(HandlerTest, DidOpenNeedsUriVersionAndText) {
  std::string uri = Uri("a.ov");
  // In turn: no text, no version, a uri that is a number, no params at all. None may send anything
  // or store a file.
  EXPECT_EQ(Run(open, OpenJson(uri, ",\"version\":1")), "");
  EXPECT_EQ(Run(open, OpenJson(uri, ",\"text\":\"x\"")), "");
  EXPECT_EQ(Run(open, "{\"params\":{\"textDocument\":{\"uri\":5,\"version\":1,\"text\":\"x\"}}}"),
            "");
  EXPECT_EQ(Run(open, "{\"method\":\"textDocument/didOpen\"}"), "");
  EXPECT_EQ(File("a.ov"), nullptr);

  // A version given as a string is accepted. The diagnostic shows that the text was also parsed,
  // not just stored.
  std::string sent = Run(open, OpenJson(uri, ",\"version\":\"7\",\"text\":\"x = 1;\\n\""));
  EXPECT_NE(sent.find("missing ';'"), std::string::npos);
  ASSERT_NE(File("a.ov"), nullptr);
}

TEST_F(HandlerTest, DidOpenKeepsNulBytesOfTheText) {
  std::string sent = Run(
      open, OpenJson(Uri("n.ov"), ",\"version\":1,\"text\":\"var a;\\u0000// tail\\nvar b;\\n\""));
  ASSERT_NE(File("n.ov"), nullptr);
  // The length is explicit because a string built from the bare literal would end at the NUL: 6 +
  // 1 + 7 + 1 + 6 + 1 = 22 bytes.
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
  // An object in place of the array counts as no changes, even though it holds a usable text.
  EXPECT_EQ(
      Run(change, ChangeJson(uri, ",\"version\":3},\"contentChanges\":{\"text\":\"var q;\"}")), "");
  // None of the five messages above touched the text; the range below relies on that.
  EXPECT_EQ(File("c.ov")->m_text, "x = 1;\n");

  // a change with a range replaces that range
  sent = Run(change, ChangeJson(uri,
                                ",\"version\":3},\"contentChanges\":[{\"range\":{\"start\":{"
                                "\"line\":0,\"character\":0},\"end\":{\"line\":0,\"character\":1}}"
                                ",\"rangeLength\":1,\"text\":\"var y\"}]"));
  // The range from character 0 to 1 covers just the "x", so "x = 1;" becomes "var y = 1;". The
  // empty diagnostics list then replaces the earlier error.
  EXPECT_EQ(File("c.ov")->m_text, "var y = 1;\n");
  EXPECT_NE(sent.find("\"diagnostics\":[]"), std::string::npos);
}

TEST_F(HandlerTest, DidChangeIgnoresAChangeWithoutAText) {
  std::string uri = Uri("c.ov");
  Run(open, OpenJson(uri, ",\"version\":1,\"text\":\"var a;\\n\""));
  // The last entry has a valid range but no text; it must not be taken for a deletion of that
  // range.
  const char* const withoutText[] = {
      "{}",
      "null",
      "42",
      R"({"rangeLength":3})",
      R"({"text":null})",
      R"({"text":7})",
      R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":3}}})",
  };
  for (const char* bad : withoutText) {
    SCOPED_TRACE(bad);
    testing::internal::CaptureStderr();
    std::string sent = Run(
        change, ChangeJson(uri, std::string(",\"version\":2},\"contentChanges\":[") + bad + "]"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sent, "");
    EXPECT_EQ(File("c.ov")->m_text, "var a;\n");
    // Compared whole, so the warning appears exactly once and with nothing else on stderr.
    EXPECT_EQ(err, "ovls: contentChanges[0] of a didChange of " + uri +
                       " has no \"text\" string; it is ignored\n");

    // Among changes with their texts, it alone is left out.
    testing::internal::CaptureStderr();
    // Three changes with the bad one in the middle: the first makes the text "var b;", the last
    // replaces characters 4 to 5, the "b", with "c". The result "var c;" proves that the changes
    // on both sides were applied.
    sent = Run(change, ChangeJson(uri, std::string(",\"version\":2},\"contentChanges\":[") +
                                           R"({"text":"var b;\n"},)" + bad +
                                           R"(,{"range":{"start":{"line":0,"character":4},)"
                                           R"("end":{"line":0,"character":5}},"text":"c"}])"));
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(File("c.ov")->m_text, "var c;\n");
    EXPECT_NE(sent.find("\"diagnostics\":[]"), std::string::npos);
    // The index is the position in the client's array, so the ignored change is 1. Position 0
    // means that nothing was printed before the warning.
    EXPECT_EQ(err.find("ovls: contentChanges[1] of"), 0u) << err;
    // Puts "var a;" back, which the next round expects to find unchanged.
    Run(change, ChangeJson(uri, ",\"version\":2},\"contentChanges\":[{\"text\":\"var a;\\n\"}]"));
  }
}

TEST_F(HandlerTest, InitializeTakesTheRootFromRootUriElseRootPath) {
  // Cleared before each case, so that a root left by an earlier message cannot pass for the
  // result.
  g_WorkSpace.m_workFolder.clear();
  std::string sent =
      Run(initialize, "{\"id\":3,\"method\":\"initialize\",\"params\":{\"rootUri\":\"" +
                          DocumentUri::FromPath(dir.path() + "/my root") +
                          "\",\"rootPath\":\"/elsewhere\"}}");
  // rootUri wins over rootPath, and the blank in the folder's name survives the way through the
  // URI. The folder is not created, so the root is taken without it existing.
  EXPECT_EQ(g_WorkSpace.m_workFolder, dir.path() + "/my root");
  EXPECT_NE(sent.find("\"id\":3"), std::string::npos);
  // Sync kind 1 asks the client for the whole text at each change, though didChange handles ranges
  // as well.
  EXPECT_NE(sent.find("\"textDocumentSync\":1"), std::string::npos);

  g_WorkSpace.m_workFolder.clear();
  // A rootUri that gives no file path, like this one or the bare "file:" below, falls back to
  // rootPath, which is taken as written, even when relative.
  Run(initialize,
      "{\"id\":4,\"params\":{\"rootUri\":\"untitled:x\",\"rootPath\":\"/else/where\"}}");
  EXPECT_EQ(g_WorkSpace.m_workFolder, "/else/where");

  g_WorkSpace.m_workFolder.clear();
  Run(initialize, "{\"id\":5,\"params\":{\"rootUri\":\"file:\",\"rootPath\":\"rel/where\"}}");
  EXPECT_EQ(g_WorkSpace.m_workFolder, "rel/where");

  g_WorkSpace.m_workFolder.clear();
  Run(initialize, "{\"id\":6,\"params\":{\"rootUri\":null}}");
  EXPECT_EQ(g_WorkSpace.m_workFolder, "");

  // A request without "params" still gets its full answer under its own id.
  sent = Run(initialize, "{\"id\":7}");
  EXPECT_NE(sent.find("\"capabilities\""), std::string::npos);
  EXPECT_NE(sent.find("\"id\":7"), std::string::npos);
}

TEST_F(HandlerTest, InitializeReadsWhetherTheClientExpandsSnippets) {
  // Only the JSON value true counts. The string "true", the number 1 and an array where an object
  // belongs all read as false, without an error.
  ExpectRead(
      g_WorkSpace.m_snippetSupport,
      {
          {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":true}}}})", true},
          {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":false}}}})", false},
          {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":"true"}}}})",
           false},
          {R"({"textDocument":{"completion":{"completionItem":{"snippetSupport":1}}}})", false},
          {R"({"textDocument":{"completion":{"completionItem":{}}}})", false},
          {R"({"textDocument":{"completion":{"completionItem":[true]}}})", false},
          {R"({"textDocument":{}})", false},
          {"{}", false},
          {"null", false},
      });
}

TEST_F(HandlerTest, InitializeReadsWhetherTheClientShowsOnlyPlainTextHovers) {
  // True needs "plaintext" in the list and "markdown" absent from it, in whichever order they
  // stand; an unknown format such as "x-other" changes nothing.
  ExpectRead(
      textDocument::hover::m_plainText,
      {
          {R"({"textDocument":{"hover":{"contentFormat":["plaintext"]}}})", true},
          {R"({"textDocument":{"hover":{"contentFormat":["plaintext","x-other"]}}})", true},
          {R"({"textDocument":{"hover":{"contentFormat":["markdown","plaintext"]}}})", false},
          {R"({"textDocument":{"hover":{"contentFormat":["plaintext","markdown"]}}})", false},
          {R"({"textDocument":{"hover":{"contentFormat":["markdown"]}}})", false},
          {R"({"textDocument":{"hover":{"contentFormat":[]}}})", false},
          {R"({"textDocument":{"hover":{"contentFormat":"plaintext"}}})", false},
          {R"({"textDocument":{"hover":{"contentFormat":[7,null]}}})", false},
          {R"({"textDocument":{"hover":{}}})", false},
          {"{}", false},
          {"null", false},
      });
}

TEST_F(HandlerTest, HoverIsPlainTextForAClientThatShowsOnlyPlainText) {
  std::string uri = Uri("h.ov");
  Run(open,
      OpenJson(uri, R"(,"version":1,"text":"// Counts.\nfunction count(n) {}\ncount(1);\n")"));
  const std::string ask =
      R"({"id":5,"method":"textDocument/hover","params":{"textDocument":{"uri":")" + uri +
      R"("},"position":{"line":2,"character":1}}})";
  textDocument::hover hover;
  // The flag is static, so it is set here directly, without an "initialize", and one handler
  // object gives both forms.
  textDocument::hover::m_plainText = false;
  std::string sent = Run(hover, ask);
  // In a raw string \n stays a backslash and an "n", which is how a line break looks in the JSON
  // that was sent.
  EXPECT_NE(sent.find(R"("contents":{"value":"@global\n\n```orvane\n)"
                      R"(function count(n)\n```\n\n```\n Counts.\n```","kind":"markdown"})"),
            std::string::npos)
      << sent;
  textDocument::hover::m_plainText = true;
  sent = Run(hover, ask);
  EXPECT_NE(sent.find(R"("contents":{"value":"@global\n\n)"
                      R"(function count(n)\n\n Counts.","kind":"plaintext"})"),
            std::string::npos)
      << sent;
  // Nothing found is answered as before.
  sent = Run(hover, R"({"id":6,"method":"textDocument/hover","params":{"textDocument":{"uri":")" +
                        uri + R"("},"position":{"line":9,"character":0}}})");
  EXPECT_NE(sent.find(R"({"jsonrpc":"2.0","id":6,"result":null})"), std::string::npos) << sent;
}

TEST_F(HandlerTest, DidCloseClearsTheDiagnosticsOfTheTextItDrops) {
  std::string uri = Uri("d.ov");
  textDocument::didClose close;
  // This text gives a diagnostic, so the client has something on display that closing must clear.
  Run(open, OpenJson(uri, R"(,"version":1,"text":"x = 1;\n")"));
  ASSERT_NE(File("d.ov"), nullptr);
  // Without a URI nothing happens.
  EXPECT_EQ(Run(close, R"({"method":"textDocument/didClose","params":{"textDocument":{}}})"), "");
  EXPECT_EQ(Run(close, R"({"method":"textDocument/didClose","params":{}})"), "");
  EXPECT_EQ(Run(close, R"({"method":"textDocument/didClose"})"), "");
  EXPECT_NE(File("d.ov"), nullptr);

  const std::string message =
      R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":")" +
      uri + R"("}}})";
  std::string sent = Run(close, message);
  // An empty list is what makes the client remove the diagnostics it still shows for the uri.
  EXPECT_NE(sent.find(R"({"params":{"uri":")" + uri +
                      R"(","diagnostics":[]},"method":"textDocument/publishDiagnostics")"),
            std::string::npos)
      << sent;
  EXPECT_EQ(File("d.ov"), nullptr);
  // Closed twice: the second finds nothing to drop.
  EXPECT_EQ(Run(close, message), "");
}
