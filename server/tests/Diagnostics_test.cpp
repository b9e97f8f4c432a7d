#include "Json.h"
#include "PublishDiagnostics.h"
#include "WorkSpaceFixture.h"

TEST_F(WorkSpaceTest, DiagnosticsCarryRangeAndMessageInUtf16Units) {
  // "x" stands after two characters of two bytes each: byte columns 4..5,
  // UTF-16 columns 2..3 (and the emoji counts two units)
  std::string text = "var a;\n\xC3\xA9\xC3\xA9x = 1;\n\xF0\x9F\x98\x80y = 2;\n";
  Open("a.ov", text);
  CodeFile* f = File("a.ov");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->m_compile.m_errors.size(), 2u);
  const ErrorStruct& e = f->m_compile.m_errors[0];
  ASSERT_EQ(e.line, 1);
  ASSERT_EQ(e.startCol, 0);
  ASSERT_EQ(e.endCol, 5);

  textDocument::publishDiagnostics note = ws->MakeDiagnostics(f, "file:///as/sent%20x.ov");
  ASSERT_EQ(note.diagnostics.size(), 2u);
  EXPECT_EQ(note.diagnostics[0].range.end.character, 3);
  EXPECT_EQ(note.diagnostics[1].range.end.character, 3);
  JsonRoot json = note.ToJson();
  EXPECT_EQ(
      Json::CreateString(json),
      "{\"params\":{\"uri\":\"file:///as/sent%20x.ov\",\"diagnostics\":["
      "{\"range\":{\"start\":{\"line\":1,\"character\":0},\"end\":{\"line\":1,\"character\":3}},"
      "\"message\":\"missing ';'\"},"
      "{\"range\":{\"start\":{\"line\":2,\"character\":0},\"end\":{\"line\":2,\"character\":3}},"
      "\"message\":\"missing ';'\"}]},"
      "\"method\":\"textDocument/publishDiagnostics\",\"jsonrpc\":\"2.0\"}");
}

TEST_F(WorkSpaceTest, ACleanDocumentGetsAnEmptyDiagnosticsArray) {
  std::string sent = Open("a.ov", "var a = 1;\n");
  EXPECT_NE(sent.find("\"diagnostics\":[]"), std::string::npos);
  EXPECT_EQ(sent.find("\"id\""), std::string::npos);
  EXPECT_EQ(sent.rfind("Content-Length", 0), 0u);
}

TEST_F(WorkSpaceTest, DiagnosticsEchoTheUriAsTheClientSentIt) {
  std::string sent = OpenUri("file://" + Path("b%2Eov"), "x = 1;\n");
  EXPECT_NE(sent.find("\"uri\":\"file://" + Path("b%2Eov") + "\""), std::string::npos);
  EXPECT_EQ(ws->GetCodeFile(Path("b.ov"), false)->m_uri, "file://" + Path("b%2Eov"));
}
