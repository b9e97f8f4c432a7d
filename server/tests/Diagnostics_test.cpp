#include <functional>
#include <string>
#include <vector>

#include "Json.h"
#include "PublishDiagnostics.h"
#include "WorkSpaceFixture.h"

TEST_F(WorkSpaceTest, DiagnosticsAreErrorsOfOvlsWithRangeAndMessageInUtf16Units) {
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

  textDocument::publishDiagnostics note(ws->MakeDiagnostics(f, "file:///as/sent%20x.ov"));
  ASSERT_EQ(note.diagnostics.size(), 2u);
  EXPECT_EQ(note.diagnostics[0].range.end.character, 3);
  EXPECT_EQ(note.diagnostics[1].range.end.character, 3);
  EXPECT_EQ(
      note.ToText(),
      "{\"params\":{\"uri\":\"file:///as/sent%20x.ov\",\"diagnostics\":["
      "{\"source\":\"ovls\",\"severity\":1,"
      "\"range\":{\"start\":{\"line\":1,\"character\":0},\"end\":{\"line\":1,\"character\":3}},"
      "\"message\":\"missing ';'\"},"
      "{\"source\":\"ovls\",\"severity\":1,"
      "\"range\":{\"start\":{\"line\":2,\"character\":0},\"end\":{\"line\":2,\"character\":3}},"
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

TEST_F(WorkSpaceTest, DiagnosticsPastTheEndOfALineAfterTheByteOrderMarkAndAtTheEnd) {
  struct Case {
    const char* name;
    std::string text;
    int line, start, end;  // UTF-16 columns of the first diagnostic
    const char* message;
  } cases[] = {
      // The analyzer's range lies one column past the line; it stands at
      // the line's end, where the editor can show it.
      {"past the end", "const ;\n", 0, 7, 7, "missing expression"},
      {"past the end after é", "/*\xC3\xA9*/const ;\n", 0, 12, 12, "missing expression"},
      // The mark counts one unit on line 0 for the client, before the
      // analyzer's first column.
      {"after the mark", "\xEF\xBB\xBFx = 1;\n", 0, 1, 2, "missing ';'"},
      {"the mark and a line after it", "\xEF\xBB\xBFvar a;\nx = 1;\n", 1, 0, 1, "missing ';'"},
      // At the end of the text, on a line of one character: line and
      // column both from the end, not the column where the comment began.
      {"the end after a comment that never ends", "function /* a\nb\nc", 2, 1, 1,
       "missing function name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("a.ov", c.text);
    CodeFile* f = File("a.ov");
    ASSERT_TRUE(f);
    const UriDiagnostics note = ws->MakeDiagnostics(f, "file:///a.ov");
    ASSERT_FALSE(note.diagnostics.empty());
    const Diagnostic& d = note.diagnostics[0];
    EXPECT_EQ(d.message, c.message);
    EXPECT_EQ(d.range.start.line, c.line);
    EXPECT_EQ(d.range.end.line, c.line);
    EXPECT_EQ(d.range.start.character, c.start);
    EXPECT_EQ(d.range.end.character, c.end);
  }
}

// A document's text and each of its diagnostics, as "line:start-end
// message" in UTF-16 units.
struct SaidCase {
  const char* name;
  std::string text;
  const char* said;
};

class DiagnosticsSaid : public WorkSpaceTest {
 protected:
  void ExpectSaid(const std::vector<SaidCase>& cases) {
    for (const SaidCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(Said(c.text), c.said);
    }
  }

 private:
  std::string Said(const std::string& text) {
    Open("a.ov", text);
    CodeFile* f = File("a.ov");
    EXPECT_TRUE(f);
    if (!f) return "";
    std::string said;
    for (const Diagnostic& d : ws->MakeDiagnostics(f, "file:///a.ov").diagnostics) {
      EXPECT_EQ(d.source, "ovls");
      EXPECT_EQ(d.severity, 1);
      EXPECT_EQ(d.range.start.line, d.range.end.line);
      said += std::to_string(d.range.start.line) + ":" + std::to_string(d.range.start.character) +
              "-" + std::to_string(d.range.end.character) + " " + d.message + "\n";
    }
    return said;
  }
};

// A string literal left open takes the rest of the text: it is said over its
// opening quote, in UTF-16 units of the quote's line, and a function it
// leaves open where the text ends.
TEST_F(DiagnosticsSaid, AnUnterminatedStringIsSaidOverItsOpeningQuote) {
  ExpectSaid({
      {"in a function", "function f() {\n    var s = \"abc;\n}\nvar x = 1;\n",
       "1:12-13 missing '\"'\n3:10-10 missing '}'\n"},
      {"at top level", "var s = \"abc;", "0:8-9 missing '\"'\n"},
      {"CR LF line ends", "function f() {\r\n    var s = \"abc;\r\n}\r\nvar x = 1;\r\n",
       "1:12-13 missing '\"'\n3:10-10 missing '}'\n"},
      // é is two bytes and one unit, the emoji four bytes and two units.
      {"after names outside ASCII", "var a\xC3\xA9\xF0\x9F\x98\x80 = \"abc\n",
       "0:11-12 missing '\"'\n"},
      {"too long", "var s = \"" + std::string(Compile::MAX_STRING_LEN, 'b'),
       "0:8-9 string is too long\n"},
  });
}

// A class, module, function or block that the end of the text leaves open
// is said, once for each, where the text ends as the editor shows it: at
// the end of its last line, the final line break being that line's end.
TEST_F(DiagnosticsSaid, AnOpenBraceIsSaidWhereTheTextEnds) {
  ExpectSaid({
      {"a class", "class A\n{\n    var x = 1;\n\nfunction g()\n{\n    return 2;\n}\n",
       "7:1-1 missing '}'\n"},
      {"a module", "module M {\n var a = 1;\n", "1:11-11 missing '}'\n"},
      {"a function and its loop", "function f()\n{\n\twhile (a)\n\t{\n\t\tf();\n",
       "4:6-6 err command!\n4:6-6 missing '}'\n4:6-6 missing '}'\n"},
      {"the same without the final line feed", "function f()\n{\n\twhile (a)\n\t{\n\t\tf();",
       "4:5-6 err command!\n4:6-6 missing '}'\n4:6-6 missing '}'\n"},
      {"the same with CR LF", "function f()\r\n{\r\n\twhile (a)\r\n\t{\r\n\t\tf();\r\n",
       "4:6-6 err command!\n4:6-6 missing '}'\n4:6-6 missing '}'\n"},
      {"a blank line at the end is a line", "function f() {\n\tf();\n\n",
       "2:0-0 err command!\n2:0-0 missing '}'\n"},
      {"after a name outside ASCII", "function f() {\n\tvar \xC3\xA9 = 1;",
       "1:10-11 err command!\n1:11-11 missing '}'\n"},
      {"a free block", "function f() {\n\t{\n\t\tx = 1;\n",
       "2:8-8 err command!\n2:8-8 missing '}'\n2:8-8 missing '}'\n"},
      {"a switch and a case's block", "function f(a) {\n\tswitch (a) {\n\tcase 1: {\n\t\tg();\n",
       "3:6-6 err command!\n3:6-6 missing '}'\n3:6-6 missing '}'\n3:6-6 err command!\n3:6-6 "
       "missing '}'\n"},
  });
}

// While "new Name(...)" is typed, the braces around it still balance: only
// the unfinished creation is said.
TEST_F(DiagnosticsSaid, ACreationBeingTypedLeavesNoBraceOpen) {
  ExpectSaid({
      {"a function, the name", "function main() {\n    var x = new Q\n}\n", "2:0-1 missing '('\n"},
      {"a function, the '('", "function main() {\n    var x = new Q(\n}\n", "2:0-1 missing ')'\n"},
      {"a function, an argument", "function main() {\n    var x = new Q(1\n}\n",
       "2:0-1 missing ')'\n"},
      {"a method, the name", "class A {\n  function m() {\n    var x = new Q\n  }\n}\n",
       "3:2-3 missing '('\n"},
      {"a method, the '('", "class A {\n  function m() {\n    var x = new Q(\n  }\n}\n",
       "3:2-3 missing ')'\n"},
      {"a method, an argument", "class A {\n  function m() {\n    var x = new Q(1\n  }\n}\n",
       "3:2-3 missing ')'\n"},
      {"a module's function, the name", "module M {\n  function f() {\n    return new Qu\n  }\n}\n",
       "3:2-3 missing '('\n"},
      {"a module's function, the '('", "module M {\n  function f() {\n    return new Qu(\n  }\n}\n",
       "3:2-3 missing ')'\n"},
      {"a module's function, an argument",
       "module M {\n  function f() {\n    return new Qu(1\n  }\n}\n", "3:2-3 missing ')'\n"},
  });
}

TEST_F(WorkSpaceTest, NotificationsReturnTheirDiagnosticsAndSendNothingThemselves) {
  // The URIs and diagnostic counts each notification returns, in order;
  // writing them is the handlers' part.
  const std::string a = Uri("a.ov"), never = Uri("never.ov");
  std::vector<TextDocumentContentChangeEvent> changes(1);
  changes[0].text = "x = 1;\ny = 2;\n";
  struct Case {
    const char* what;
    std::function<FoundDiagnostics()> run;
    std::string expected;
  } cases[] = {
      {"open", [&] { return ws->OnTextDocumentDidOpen(a, 1, "x = 1;\n"); }, a + " 1\n"},
      {"change", [&] { return ws->OnTextDocumentDidChange(a, 2, changes); }, a + " 2\n"},
      {"change of a URI never opened",
       [&] { return ws->OnTextDocumentDidChange(never, 2, changes); }, ""},
      {"close", [&] { return ws->OnTextDocumentDidClose(a); }, a + " 0\n"},
      {"close again", [&] { return ws->OnTextDocumentDidClose(a); }, ""},
      {"open of no path", [&] { return ws->OnTextDocumentDidOpen("file://", 1, "x = 1;\n"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sent();
    std::string found;
    for (const UriDiagnostics& each : c.run())
      found += each.uri + " " + std::to_string(each.diagnostics.size()) + "\n";
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(Sent(), "");
  }
}
