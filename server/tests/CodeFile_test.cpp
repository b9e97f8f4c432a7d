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
// changes: a change must drop every line read before it, or a question
// about the new text would scan an old line (other characters, another
// width) and answer at the wrong column. One document takes texts one
// after the other, every line of each read before the next comes.
TEST(CodeFile, WideLinesReadBeforeAChangeAreReadAnewAfterIt) {
  using L = std::vector<std::wstring>;
  struct Case {
    const char* name;
    std::string text;
    L lines;
  } cases[] = {
      {"the first text", "abcd\nx", {L"abcd", L"x"}},
      {"a line of as many bytes and fewer characters", "ab\xC3\xA9\nx", {L"ab\u00E9", L"x"}},
      {"a line of as many characters and more bytes",
       "ab\xF0\x9F\x98\x80\nx",
       {L"ab\U0001F600", L"x"}},
      {"one character changed", "ab\xF0\x9F\x98\x80\ny", {L"ab\U0001F600", L"y"}},
      {"a line added", "ab\ny\nz", {L"ab", L"y", L"z"}},
      {"a line taken away", "ab\nz", {L"ab", L"z"}},
      {"a line of invalid UTF-8", "ab\nz\xFF", {L"ab", L""}},
      {"one line", "a b", {L"a b"}},
      {"a blank turned into a lone CR", "a\rb", {L"a", L"b"}},
      {"the same text again", "a\rb", {L"a", L"b"}},
      {"no text", "", {}},
      {"a text after none", "q", {L"q"}},
  };
  CodeFile f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Init(f, c.text);
    L lines;
    for (size_t i = 0; i < f.m_lines.size(); ++i) lines.push_back(f.m_lines[i]);
    EXPECT_EQ(lines, c.lines);
  }
}

// The same for random texts (line ends of every kind, the byte-order mark,
// multi-byte and invalid UTF-8, NUL bytes), read at random lines, repeated
// ones too, in random order: after each change the document reads what a
// fresh document given only the new text reads, which has no line of an
// earlier text to keep.
TEST(CodeFile, WideLinesReadBetweenRandomChangesAreThoseOfAFreshDocument) {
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
    CodeFile fresh;
    Init(fresh, text);

    ASSERT_EQ(f.m_lines.size(), fresh.m_lines.size()) << testing::PrintToString(text);
    const size_t count = f.m_lines.size();
    for (size_t read = 0; read < 2 * count; ++read) {
      const size_t line = random() % count;
      EXPECT_EQ(f.m_lines[line], fresh.m_lines[line])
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
