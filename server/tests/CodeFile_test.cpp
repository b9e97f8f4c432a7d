#include "CodeFile.h"

#include <gtest/gtest.h>

#include <random>

#include "CodeFileQuery.h"

namespace {

void Init(CodeFile& f, const std::string& text, int version = 0) {
  f.Init(text.data(), text.size(), version);
}

std::vector<std::wstring> Lines(const std::string& text) {
  CodeFile f;
  Init(f, text);
  std::vector<std::wstring> lines;
  for (size_t i = 0; i < f.m_lines.size(); ++i) lines.push_back(f.m_lines[i]);
  return lines;
}

}  // namespace

TEST(CodeFile, SplitsLinesAtLfCrlfAndLoneCr) {
  using L = std::vector<std::wstring>;
  struct Case {
    std::string text;
    L lines;
  };
  const Case cases[] = {
      {"a\nb", {L"a", L"b"}},
      {"a\nb\n", {L"a", L"b"}},
      {"a\n\nb", {L"a", L"", L"b"}},
      {"a\r\nb\r\n", {L"a", L"b"}},
      {"a\rb", {L"a", L"b"}},  // a lone CR ends a line, as for the client
      {"ab\r", {L"ab"}},       // a final CR
      {"a\r\rb", {L"a", L"", L"b"}},
      {"\n", {L""}},
      {"", {}},
      {"\xC3\xA9t\xC3\xA9", {L"\u00E9t\u00E9"}},
      {"ok\nbad\xFF\nok", {L"ok", L"", L"ok"}},  // invalid UTF-8: an empty line
      {std::string("a\0b\nc", 5), {std::wstring(L"a\0b", 3), L"c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(CodeFile, KeepsTheWholeTextWithLoneCrsReadAsLineFeeds) {
  CodeFile f;
  Init(f, std::string("x\0y\rz\r\n", 7));
  EXPECT_EQ(f.m_text, std::string("x\0y\nz\r\n", 7));
  ASSERT_EQ(f.m_lines.size(), 2u);
  EXPECT_EQ(f.m_lines[0], std::wstring(L"x\0y", 3));
  EXPECT_EQ(f.m_lines[1], L"z");

  std::string longLine(10000, 'q');
  Init(f, longLine + "\nend");
  ASSERT_EQ(f.m_lines.size(), 2u);
  EXPECT_EQ(f.m_lines[0].size(), 10000u);
}

// The wide lines are converted when first read and kept until the text
// changes. One document takes random texts (line ends of every kind, the
// byte-order mark, multi-byte and invalid UTF-8, NUL bytes) one after the
// other and is read at random lines, repeated ones too, in random order;
// every line must be what converting all lines at once, as each new text
// came, gave.
TEST(CodeFile, WideLinesReadLazilyMatchTheLinesConvertedAtOnce) {
  const std::vector<std::string> pieces = {"a",           "xyz",      " ",
                                           "\n",          "\r\n",     "\r",
                                           "\t",          "\xC3\xA9", "\xF0\x9F\x98\x80",
                                           "\xFF",        "\xE2\x82", std::string(1, '\0'),
                                           "\xEF\xBB\xBF"};
  std::mt19937 random(24);
  CodeFile f;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    if (random() % 4 == 0) text = "\xEF\xBB\xBF";
    const int length = (int)(random() % 40);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    Init(f, text);

    // All lines at once, as each text used to be split.
    PositionEncoding::LineTable table(f.m_text.data(), f.m_text.size());
    int count = table.LineCount();
    if (f.m_text.empty() || f.m_text.back() == '\n') --count;
    std::vector<std::wstring> expected;
    for (int i = 0; i < count; ++i) expected.push_back(table.WideLine(i));

    ASSERT_EQ(f.m_lines.size(), expected.size()) << testing::PrintToString(text);
    for (int read = 0; read < 2 * count; ++read) {
      const size_t line = random() % expected.size();
      EXPECT_EQ(f.m_lines[line], expected[line])
          << testing::PrintToString(text) << " line " << line;
    }
  }
}

TEST(CodeFile, OnlyANegativeVersionRefusesAnUpdate) {
  CodeFile f;
  Init(f, "import a;\n", 9);
  f.m_importPaths.push_back("/p/a.ov");
  Init(f, "x = 1;", -1);
  EXPECT_EQ(f.m_text, "import a;\n");
  EXPECT_TRUE(f.m_importPaths.empty());  // emptied even then
  EXPECT_EQ(f.m_compile.m_imports.size(), 1u);
  Init(f, "var b = 2;\n", 5);
  EXPECT_EQ(f.m_text, "var b = 2;\n");
  EXPECT_TRUE(f.m_compile.m_imports.empty());
}

TEST(CodeFile, ParsesErrorsAndImports) {
  CodeFile f;
  Init(f, "import a;\nimport lib/x\nx = 1;\n");
  ASSERT_EQ(f.m_compile.m_imports.size(), 2u);
  EXPECT_EQ(f.m_compile.m_imports[1].name, "lib/x");
  ASSERT_EQ(f.m_compile.m_errors.size(), 1u);
  EXPECT_EQ(f.m_compile.m_errors[0].message, "missing ';'");
  // parsing again gives the same, not twice as much
  Init(f, f.m_text);
  EXPECT_EQ(f.m_compile.m_errors.size(), 1u);
}

TEST(CodeFile, ImportQueries) {
  CodeFile none;
  Init(none, "function f() {}\n");
  EXPECT_EQ(none.GetAddImportLine(), 0);
  EXPECT_FALSE(none.FindImport("a"));

  CodeFile f;
  Init(f, "// head\n\nimport a;\nimport lib/X;\nfunction f() {}\n");
  EXPECT_EQ(f.GetAddImportLine(), 4);
  EXPECT_TRUE(f.FindImport("lib/X"));
  EXPECT_FALSE(f.FindImport("lib/x"));
  EXPECT_FALSE(f.FindImport("lib/"));
  // the analyzer's view of a document answers through the same functions
  EXPECT_EQ(CodeFileQuery().GetAddImportLine(&f), 4);
  EXPECT_TRUE(CodeFileQuery().FindImport(&f, "a"));
}
