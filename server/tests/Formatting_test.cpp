// "textDocument/formatting" as the client sees it: the edits of a document
// (the hunks of a line diff, the document's own line break), their
// application by a client, the request's answer, and formatting that is
// stable (formatting the result gives no edit) for every fixture of the
// project, whatever its line ends, for long gaps and for deep nesting.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ClientEdits.h"
#include "CommonSubsequence.h"
#include "FormatText.h"
#include "Json.h"
#include "LineEnds.h"
#include "OVWorkSpace.h"
#include "ServerOutput.h"
#include "TempDir.h"
#include "WithLineEnds.h"
#include "textDocumentHandle.h"

namespace {

// An edit as "line:character-line:character" and its text quoted, with
// its line ends and TABs escaped and every other byte as it is.
std::string Edit(const TextEdit& e) {
  std::string text = "\"";
  for (char c : e.newText) {
    if (c == '\r')
      text += "\\r";
    else if (c == '\n')
      text += "\\n";
    else if (c == '\t')
      text += "\\t";
    else
      text += c;
  }
  return std::to_string(e.range.start.line) + ":" + std::to_string(e.range.start.character) + "-" +
         std::to_string(e.range.end.line) + ":" + std::to_string(e.range.end.character) + " " +
         text + "\"";
}

std::vector<std::string> Edits(const std::string& text) {
  CodeFile file;
  file.Init(text.data(), text.size(), 1);
  std::vector<TextEdit> edits;
  file.Format(edits);
  std::vector<std::string> shown;
  for (const TextEdit& e : edits) shown.push_back(Edit(e));
  return shown;
}

// The text a client is to hold after formatting `text`: the formatter's
// output lines, every line break the text's first.
std::string Formatted(const std::string& text) {
  std::string analysed = text;
  LoneCrToLf(analysed);
  std::string lines;
  for (const std::string& line : FormatLines(analysed)) lines += line + "\n";
  lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
  return WithLineEnds(lines, FirstLineBreak(text.data(), text.size()));
}

// The lines of a text split after each LF, each with its line break.
std::vector<std::string> LinesWithBreaks(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Formats the text with each kind of line end, then formats the result:
// the same text again.
void ExpectStable(const std::string& name, const std::string& lfText) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string text = WithLineEnds(lfText, end);
    const std::string once = FormatDocument(text);
    EXPECT_EQ(Edits(once), std::vector<std::string>())
        << name << " with line ends " << testing::PrintToString(end);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The .ov files below a folder of the source tree, recursively.
void CollectFixtures(const std::string& dir, std::vector<std::string>& paths) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    if (e->d_type == DT_DIR)
      CollectFixtures(path, paths);
    else if (name.size() > 3 && name.compare(name.size() - 3, 3, ".ov") == 0)
      paths.push_back(path);
  }
  closedir(d);
}

}  // namespace

TEST(FormattingEdits, ReplaceTheRunsOfChangedLinesInsideTheText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> edits;
  } cases[] = {
      {"a document that shrinks: its unchanged lines get no edit",
       "var a;\n\n\n",
       {"2:0-3:0 \"\""}},
      {"a document that grows: the output from its last line on replaces that line",
       "// one\nfunction f() { if (x) { return 1; } }\n",
       {"1:0-2:0 \"function f()\\n{\\n\\tif (x)\\n\\t{\\n\\t\\treturn 1;\\n\\t}\\n}\\n\\n\""}},
      {"one that grows without a line break: CR LF, up to the end of its last line",
       "var a;function f(){}",
       {"0:0-0:20 \"var a;\\r\\n\\r\\nfunction f()\\r\\n{\\r\\n}\\r\\n\\r\\n\""}},
      {"CR LF line ends",
       "// one\r\nfunction f() { }\r\n// two",
       {"1:0-2:6 \"function f()\\r\\n{\\r\\n}\\r\\n\\r\\n// two\\r\\n\""}},
      {"a last line without a line break ends at the end of the text",
       "// a\n// b",
       {"1:0-1:4 \"// b\\n\""}},
      {"the rest of a text without a final line break", "// a\n;\n;", {"1:0-2:1 \"\""}},
      {"a text that formats to nothing deletes every line", ";\n\n;\n", {"0:0-3:0 \"\""}},
      {"an empty text", "", {}},
      {"no line after a final line break", "x = 1; // c\n", {"0:0-1:0 \"x = 1;\\t// c\\n\\n\""}},
      {"the byte-order mark is dropped, and counted as the client counts it",
       "\xEF\xBB\xBFvar a;",
       {"0:0-0:7 \"var a;\\r\\n\\r\\n\""}},
      {"the end of a last line in UTF-16 units",
       "// a\n// \xC3\xA9\xF0\x9F\x98\x80",
       {"1:0-1:6 \"// \xC3\xA9\xF0\x9F\x98\x80\\n\""}},
      {"a line split in two: one insertion, every line after it kept",
       "function f() {\n\treturn 1;\n}\n\nfunction g()\n{\n\treturn 2;\n}\n\n",
       {"0:0-1:0 \"function f()\\n{\\n\""}},
      {"blank lines taken out between kept lines: an edit for each",
       "var a = 1;\n\n\nvar b = 2;\n\nvar c = 3;\n\nvar d = 4;\n\n",
       {"1:0-3:0 \"\"", "4:0-5:0 \"\"", "6:0-7:0 \"\""}},
      {"output past a last line that it ends with goes before that line",
       "function f()\n{\n}\n\nfunction g() {}\n\n",
       {"4:0-5:0 \"function g()\\n{\\n}\\n\""}},
      {"one edit for each hunk of changed lines, none between them",
       "var a=1;\nvar b = 2;\nvar c=3;\n",
       {"0:0-1:0 \"var a = 1;\\n\"", "2:0-3:0 \"var c = 3;\\n\\n\""}},
      {"a line whose line break alone changes",
       "var a;\r\nvar b;\nvar c;\r\n\r\n",
       {"1:0-2:0 \"var b;\\r\\n\""}},
      {"formatted, LF", "function f()\n{\n\treturn 1;\n}\n\n", {}},
      {"formatted, CR LF", "function f()\r\n{\r\n\treturn 1;\r\n}\r\n\r\n", {}},
      {"formatted, lone CR", "function f()\r{\r\treturn 1;\r}\r\r", {}},
      {"formatted, a string literal holding a line break", "x = \"a\nb\";\n\n", {}},
      {"a line break in a string literal is the document's too",
       "// c\r\nx = \"a\nb\";\r\n",
       {"1:0-3:0 \"x = \"a\\r\\nb\";\\r\\n\\r\\n\""}},
      {"output past an unchanged last line goes into that line's edit",
       "function f()\n{\n}\n",
       {"2:0-3:0 \"}\\n\\n\""}},
      {"and into the edit of the lines changed just before it",
       "function f()\n{\nreturn 1;\n}\n",
       {"2:0-4:0 \"\\treturn 1;\\n}\\n\\n\""}},
      {"a lone CR in a string literal stays one",
       "var x = \"a\rb\";\r",
       {"0:0-2:0 \"var x = \"a\\rb\";\\r\\r\""}},
      {"lone CRs: one edit over the whole text, ended by lone CRs",
       "// a\rfunction f(){}\r",
       {"0:0-2:0 \"// a\\rfunction f()\\r{\\r}\\r\\r\""}},
      {"lone CRs that end empty lines",
       "var a;\r\r\rvar b;\r\r",
       {"0:0-5:0 \"var a;\\rvar b;\\r\\r\""}},
      {"a lone CR after an LF: the whole text, ended by LF",
       "var a;\nvar b;\r",
       {"0:0-2:0 \"var a;\\nvar b;\\n\\n\""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Edits(c.text), c.edits) << c.name;
    // A strict client takes them all, and gets the output lines with every
    // line break the text's first; formatting that gives no edit.
    const std::string formatted = FormatDocument(c.text);
    EXPECT_EQ(formatted, Formatted(c.text)) << c.name;
    EXPECT_EQ(Edits(formatted), std::vector<std::string>()) << c.name;
  }
}

TEST(FormattingEdits, RandomDocumentsGetTheHunksOfALineDiff) {
  // Documents of lines in the house layout and out of it, with LF or CR LF
  // (some lines with the other one), with or without a final line break.
  const char* const pool[] = {
      "function f()",
      "{",
      "}",
      "",
      "\treturn 1;",
      "var a = 1;",
      "// a comment",
      "function g(a,b){",
      "  return a+b;",
      "var b=2;",
      "if(x){y();}",
      "class C { var p; }",
      "\t}",
      "x = \"a",
      "b\";",
      "/* c",
      "d */",
      "  else z();",
      "\tvar c = [1,2];",
  };
  std::mt19937 random(38);
  for (int round = 0; round < 400; ++round) {
    const char* lineBreak = round % 2 ? "\r\n" : "\n";
    std::string text;
    const int lines = static_cast<int>(random() % 30);
    for (int i = 0; i < lines; ++i) {
      text += pool[random() % (sizeof pool / sizeof pool[0])];
      text += random() % 8 ? lineBreak : (round % 2 ? "\n" : "\r\n");
    }
    if (round % 3 == 0 && !text.empty()) text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();

    CodeFile file;
    file.Init(text.data(), text.size(), 1);
    std::vector<TextEdit> edits;
    file.Format(edits);
    std::string applied = text;
    ASSERT_TRUE(ClientEdits::Apply(applied, edits)) << testing::PrintToString(text);
    const std::string expected = Formatted(text);
    EXPECT_EQ(applied, expected) << testing::PrintToString(text);
    EXPECT_EQ(Edits(applied), std::vector<std::string>()) << testing::PrintToString(text);

    // The lines the edits replace are those a line diff does not keep, the
    // document's last line kept only as the output's last (output past it
    // goes into its edit): kept, it faces the last line; else it is not.
    const std::vector<std::string> before = LinesWithBreaks(text);
    const std::vector<std::string> after = LinesWithBreaks(expected);
    size_t kept = CommonSubsequenceLength(before, after);
    if (!before.empty() && !after.empty()) {
      const std::vector<std::string> beforeLast(before.begin(), before.end() - 1);
      const std::vector<std::string> afterLast(after.begin(), after.end() - 1);
      kept = CommonSubsequenceLength(beforeLast, after);
      if (before.back() == after.back())
        kept = std::max(kept, CommonSubsequenceLength(beforeLast, afterLast) + 1);
    }
    size_t replaced = 0;
    for (const TextEdit& e : edits) {
      const int endLine =
          e.range.end.character == 0 ? e.range.end.line : static_cast<int>(before.size());
      replaced += static_cast<size_t>(endLine - e.range.start.line);
    }
    EXPECT_EQ(replaced, before.size() - kept) << testing::PrintToString(text);
  }
}

TEST(FormattingEdits, AClientGetsTheOutputLinesWithTheDocumentsLineBreak) {
  // The first line break of the text, whatever follows; CR LF without one.
  EXPECT_EQ(FormatDocument("function f(a,b=1){return a+b;}\n"),
            "function f(a,b = 1)\n{\n\treturn a + b;\n}\n\n");
  EXPECT_EQ(FormatDocument("x=1;\r\n\r\n\r\n// end\r\n"), "x = 1;\r\n\r\n// end\r\n");
  EXPECT_EQ(FormatDocument("var x=1;\rvar y=2;\r\n"), "var x = 1;\rvar y = 2;\r\r");
  EXPECT_EQ(FormatDocument("var x=1;\r\nvar y=2;\n"), "var x = 1;\r\nvar y = 2;\r\n\r\n");
  EXPECT_EQ(FormatDocument("x=1;"), "x = 1;\r\n\r\n");
  // A mark that begins the first token is no byte-order mark: one stays
  // before it.
  EXPECT_EQ(FormatDocument("\xEF\xBB\xBF\xEF\xBB\xBFx=1;"),
            "\xEF\xBB\xBF\xEF\xBB\xBFx = 1;\r\n\r\n");
}

TEST(FormattingEdits, KeepTheTokensOfAnyLineEnds) {
  // A lone CR ends a line: the integer and the point on two lines are two
  // tokens, which the formatted text keeps apart.
  for (const char* end : {"\r", "\n", "\r\n"}) {
    const std::string text = std::string("3") + end + ".\"\"";
    const std::string once = FormatDocument(text);
    EXPECT_EQ(once, text + end) << testing::PrintToString(text);
    EXPECT_EQ(FormatDocument(once), once) << testing::PrintToString(text);
  }
  EXPECT_EQ(FormatDocument("var a = 3 .b;\nvar c = 3.5.d;\n"), "var a = 3\n.b;\nvar c = 3.5.d;\n");
  // Not after a number with its point, or a word.
  EXPECT_EQ(FormatDocument("var c = 3.5 .d + e .f;\n"), "var c = 3.5.d + e.f;\n\n");
}

TEST(FormattingRequest, AnswersTheEditsOfTheDocument) {
  TempDir dir;
  const std::string uri = "file://" + dir.path() + "/f.ov";
  ServerOutput output;
  g_WorkSpace.OnTextDocumentDidOpen(uri, 1, "var a;\n\n\n");
  textDocument::formatting handler;
  auto run = [&](const std::string& json) { return output.Run(handler, json); };
  EXPECT_NE(run(R"({"id":4,"method":"textDocument/formatting","params":{"textDocument":{"uri":")" +
                uri + R"("},"options":{"tabSize":2,"insertSpaces":true}}})")
                .find(R"({"result":[{"range":{"start":{"line":2,"character":0},"end":{"line":3,)"
                      R"("character":0}},"newText":""}],"jsonrpc":"2.0","id":4})"),
            std::string::npos);
  // An unknown document: no edits. Without "params", "textDocument" or a
  // string "uri": no answer (the request loop then answers Invalid params).
  EXPECT_NE(run(R"({"id":5,"params":{"textDocument":{"uri":"file:///nowhere.ov"}}})")
                .find(R"({"result":[],"jsonrpc":"2.0","id":5})"),
            std::string::npos);
  EXPECT_EQ(run(R"({"id":6})"), "");
  EXPECT_EQ(run(R"({"id":6,"params":{}})"), "");
  EXPECT_EQ(run(R"({"id":6,"params":{"textDocument":{"uri":7}}})"), "");

  // The workspace keeps every document; this one goes again.
  CodeFile* file = g_WorkSpace.GetCodeFile(uri, true);
  for (auto it = g_WorkSpace.m_files.begin(); it != g_WorkSpace.m_files.end(); ++it) {
    if (it->second == file) {
      g_WorkSpace.m_files.erase(it);
      break;
    }
  }
  delete file;
}

TEST(FormattingIsStable, EveryFixtureOfTheProject) {
  std::vector<std::string> paths;
  for (const char* dir : {"examples", "fuzz/corpus", "analyzer/tests", "server/tests"})
    CollectFixtures(std::string(OV_SOURCE_DIR) + "/" + dir, paths);
  ASSERT_GE(paths.size(), 10u);
  for (const std::string& path : paths) ExpectStable(path, ReadFile(path));
}

TEST(FormattingIsStable, LongGapsBehindSpaceIndentedLines) {
  // The literal and the comment are just over 128 bytes from the operator
  // before them as written (a line break and eight blanks), and less once
  // the output indents them with one TAB.
  const std::string literal = "\"" + std::string(118, 'l') + "\"";
  const std::string comment =
      "/* " + std::string(56, 'c') + "\n        " + std::string(56, 'd') + " */";
  const std::string text = "function f()\n{\n    x = a +\n        " + literal +
                           ";\n    y = b +\n        " + comment + " c;\n    z = 1;\n}\n";
  ExpectStable("long gaps", text);
  // A literal that far away in the house layout keeps its line.
  const std::string far = "\"" + std::string(126, 'l') + "\"";
  EXPECT_EQ(
      FormatLines("function f()\n{\n\tx = a +\n\t" + far + ";\n}\n"),
      (std::vector<std::string>{"function f()", "{", "\tx = a + ", "\t" + far + ";", "}", ""}));
}

TEST(FormattingIsStable, ALiteralMeasuredWithTheLineBreaksItIsPrintedWith) {
  // The literal's own line breaks are CR LF, the document's (its first) a
  // line feed: printed, the literal is two bytes shorter than as written,
  // and that decides whether the line break before it is kept.
  for (int length : {118, 119, 120, 121, 122}) {
    const std::string text =
        "f+\n\"" + std::string(static_cast<size_t>(length), 'm') + "\r\nmm\r\n\"";
    const std::string once = FormatDocument(text);
    EXPECT_EQ(Edits(once), std::vector<std::string>()) << length;
  }
}

TEST(FormattingIsStable, DeepNestingFallsBackAtTheBound) {
  const int n = 10000;
  const std::string parens = "x = " + std::string(n, '(') + "1" + std::string(n, ')') + ";\n";
  std::vector<std::string> lines = FormatLines(parens);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "x = " + std::string(Compile::MAX_DEPTH + 1, '('));
  EXPECT_EQ(lines[1].size(), parens.size() - 1 - lines[0].size());
  ExpectStable("parentheses", parens);

  const std::string braces = "x = " + std::string(n, '{') + std::string(n, '}') + ";\n";
  ExpectStable("braces", braces);

  std::string blocks = "function f()\n{\n";
  for (int i = 0; i < n; ++i) blocks += "if (a) {\n";
  blocks += std::string(n, '}') + "\n}\n";
  lines = FormatLines(blocks);
  size_t copied = 0;
  while (copied < lines.size() && lines[copied] != "if (a) {") ++copied;
  // The function body and 255 blocks inside it are laid out; the block
  // past the bound keeps its "{" and the rest is copied.
  EXPECT_EQ(copied, 2u + 2 * Compile::MAX_DEPTH);
  ExpectStable("blocks", blocks);
}

TEST(FormattingIsStable, ALongElseIfChain) {
  std::string chain = "function f()\n{\n\tif (a)\n\t\tx();\n";
  for (int i = 0; i < 10000; ++i) chain += "\telse if (b" + std::to_string(i) + ")\n\t\ty();\n";
  chain += "\telse\n\t\tz();\n\tw();\n}\n";
  const std::vector<std::string> lines = FormatLines(chain);
  ASSERT_EQ(lines.size(), 2u * 10000 + 10);
  EXPECT_EQ(lines[2 + 2 * 5000], "\telse if (b4999)");
  EXPECT_EQ(lines[lines.size() - 5], "\t\tz();");
  EXPECT_EQ(lines[lines.size() - 3], "\tw();");
}
