/*
 * Pins down the edge behaviour of the string, number, path and search helpers, mostly through
 * tables of literal inputs and expected results that a loop feeds to the function under test. Each
 * failing row prints its input, so a table can grow without new test code. The tests share no
 * state and can run in any order. One of them reads the process's working directory; the others
 * depend on nothing outside their own literals.
 */
#include "StringTools.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>

namespace {

struct ReplaceCase {
  const char* source;
  const char* find;
  const char* replacement;
  // Zero or a negative number replaces every occurrence; a positive one stops after that many,
  // counted from the left, so 1 turns "aXbXc" into "a--bXc".
  int count;
  bool ignoreCase;
  const char* expected;
};

TEST(StringTools, ReplaceString) {
  const ReplaceCase cases[] = {
      {"aXbXc", "X", "--", 0, false, "a--b--c"},
      {"aXbXc", "X", "--", 1, false, "a--bXc"},
      {"aXbXc", "X", "--", -3, false, "a--b--c"},
      {"aXYb", "XY", "Z", 1, false, "aZb"},
      {"abc", "B", "x", 0, true, "axc"},
      {"abc", "B", "x", 0, false, "abc"},
      {"aaaa", "aa", "b", 0, false, "bb"},  // no overlap
      {"aaa", "aa", "b", 0, false, "ba"},
      {"abc", "", "x", 0, false, "abc"},  // empty search text: unchanged
      {"abc", nullptr, "x", 0, false, "abc"},
      {"abc", "b", "", 0, false, "ac"},
      {"\xC3\xA9X\xC3\x89", "\xC3\xA9", "e", 0, true, "eX\xC3\x89"},  // only ASCII folds
      {"", "a", "b", 0, false, ""},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(ReplaceString(c.source, c.find, c.replacement, c.count, c.ignoreCase), c.expected)
        << c.source << " / " << (c.find ? c.find : "(null)");
  }
  EXPECT_EQ(ReplaceString(nullptr, "a", "b", 0, false), "");
}

TEST(StringTools, ReplaceChar) {
  char text[] = "a.b.c";
  // The 3 is a number of characters to look at, not of replacements: indices 0 to 2 are covered,
  // so the dot at index 1 changes and the one at index 3 stays.
  ReplaceChar(text, 3, '.', '/');
  EXPECT_STREQ(text, "a/b.c");
  // A length of zero or below must leave the buffer as the previous call left it.
  ReplaceChar(text, 0, '.', '/');
  ReplaceChar(text, -1, '.', '/');
  EXPECT_STREQ(text, "a/b.c");
}

TEST(StringTools, NumbersToText) {
  EXPECT_EQ(IntToString(-5), "-5");
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  EXPECT_EQ(UIntToString(UINT_MAX), "4294967295");
  EXPECT_EQ(LongToString(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(ULongToString(ULLONG_MAX), "18446744073709551615");
  // Floats come back in a short form that may use an exponent, whereas doubles below are written
  // in full with six decimals.
  EXPECT_EQ(FloatToString(0.1f), "0.1");
  EXPECT_EQ(FloatToString(1e30f), "1e+30");
  EXPECT_EQ(DoubleToString(2), "2.000000");
  // Larger than any fixed scratch buffer: the whole "%f" text comes back.
  std::string huge = DoubleToString(DBL_MAX);
  // DBL_MAX has 309 digits before the point; the point and six decimals bring the text to 316
  // characters.
  EXPECT_EQ(huge.size(), 316u);
  EXPECT_EQ(huge.substr(0, 6), "179769");
  EXPECT_EQ(huge.substr(huge.size() - 7), ".000000");
  // Only the first characters are compared, because 1e25 has no exact double and its later digits
  // are not all zeros.
  EXPECT_EQ(DoubleToString(-1e25).substr(0, 4), "-100");
}

TEST(StringTools, SplitString) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> expected;
  } cases[] = {
      {"a,,b,", ",", {"a", "", "b", ""}}, {",a", ",", {"", "a"}}, {"abc", ",", {"abc"}},
      {"a::b", "::", {"a", "b"}},         {"", ",", {}},          {"abc", "", {}},
  };
  for (const Case& c : cases) {
    // The list starts with an entry to show that pieces are appended and earlier content survives.
    // A trailing separator adds no empty last piece ("a,,b," gives "a", "", "b"), while a leading
    // or doubled one does; empty text or an empty separator adds nothing.
    std::vector<std::string> out{"kept"};
    SplitString(c.text, c.separator, out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << c.text;
  }
}

TEST(StringTools, EndsWith) {
  EXPECT_TRUE(EndsWith("a.ov", ".ov"));
  EXPECT_TRUE(EndsWith(".ov", ".ov"));
  EXPECT_TRUE(EndsWith("a", ""));
  EXPECT_FALSE(EndsWith("ov", ".ov"));
  EXPECT_FALSE(EndsWith("a.ovx", ".ov"));
  // The explicit length 5 keeps the NUL inside the string, so its last character is the NUL and
  // not "v"; a comparison that stopped at the NUL would wrongly match.
  EXPECT_FALSE(EndsWith(std::string("a.ov\0", 5), ".ov"));
}

TEST(StringTools, StartsWithIgnoringCase) {
  struct Case {
    const char* text;
    const char* prefix;
    bool want;
  } cases[] = {
      {"getAll", "ge", true},
      {"Get", "gE", true},
      {"abc", "abcd", false},
      {"abc", "", true},
      {"", "", true},
      {"set", "ge", false},
      {"\xc3\x89t\xc3\xa9", "\xc3\xa9", false},  // only ASCII letters ignore case
      {"a@b", "A`", false},                      // "@" and "`" differ only in the case bit
      {"lib/x", "LIB/X", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartsWithIgnoringCase(c.text, c.prefix), c.want) << c.text << " / " << c.prefix;
}

// Both kinds of slash separate. The directory comes without its closing slash, so a file directly
// under the root gives "", the same as a path with no directory at all; callers that need the root
// must tell the two apart themselves.
TEST(StringTools, PathPieces) {
  struct Case {
    const char* path;
    const char* dir;
    const char* file;
  } cases[] = {
      {"/a/b/c.ov", "/a/b", "c.ov"},  {"/a/b/", "/a/b", ""}, {"c.ov", "", ""}, {"", "", ""},
      {"a\\b\\c.ov", "a\\b", "c.ov"}, {"/c.ov", "", "c.ov"}, {"/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilePathToDirPath(c.path), c.dir) << c.path;
    EXPECT_EQ(FilePathToFileName(c.path), c.file) << c.path;
  }
}

// The paths need not exist, and a relative one that never climbs above its start stays relative.
// Backslashes become "/", and one closing slash is dropped while inner empty pieces stay, hence
// "a//" gives "a/".
TEST(StringTools, FilePathToAbsPathIsLexical) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"a\\b\\..\\c", "a/c"},
      {"/x/./y//z/", "/x/y//z"},
      {"a/b/../../c", "c"},
      {"./a", "a"},
      {"a//", "a/"},
      {"/nonexistent-ov/x/../y.ov", "/nonexistent-ov/y.ov"},
      // An absolute path stays absolute: ".." stops at the root.
      {"/../x", "/x"},
      {"/a/../../b", "/b"},
      {"\\..\\x", "/x"},
      {"/..", "/"},
      {"/", "/"},
      {"/.", "/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FilePathToAbsPath(c.path), c.expected) << c.path;
  // 4096 characters is the longest path accepted; one more yields an empty string, not a shortened
  // path.
  EXPECT_EQ(FilePathToAbsPath(std::string(4097, 'a').c_str()), "");
  EXPECT_EQ(FilePathToAbsPath(std::string(4096, 'a').c_str()), std::string(4096, 'a'));
  EXPECT_EQ(FilePathToAbsPath(nullptr), "");
}

// A relative path that climbs above its start can't be resolved from its text alone, so the
// working directory comes in: from /a/b the result is /a/ov-no-such-file.
TEST(StringTools, FilePathToAbsPathClimbingResolves) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string parent = FilePathToDirPath(cwd);
  // The directory of "/a", or of "/" itself, comes back empty, which here means the root. The next
  // line then leaves the root out of the join, so the result doesn't begin with two slashes.
  if (parent.empty()) parent = "/";
  std::string expected = (parent == "/" ? "" : parent) + "/ov-no-such-file";
  EXPECT_EQ(FilePathToAbsPath("../ov-no-such-file"), expected);
}

TEST(StringTools, CaseInsensitiveSearches) {
  using namespace StringTools;
  const char* hello = "Hello";
  // EXPECT_EQ on two char pointers compares addresses, so these checks fix where the match lies,
  // not just its text.
  EXPECT_EQ(stristr(hello, "LL"), hello + 2);
  EXPECT_EQ(stristr(hello, ""), hello);
  // An empty search text matches at the start of "Hello" but finds nothing in an empty string.
  EXPECT_EQ(stristr("", ""), nullptr);
  EXPECT_EQ(stristr("ab", "abc"), nullptr);
  EXPECT_EQ(stristr(nullptr, "a"), nullptr);
  EXPECT_EQ(stristr(hello, nullptr), nullptr);
  EXPECT_EQ(stristr(hello, "xyz"), nullptr);

  const char* brackets = "a[b";
  EXPECT_EQ(strichr(brackets, 'B'), brackets + 2);
  EXPECT_EQ(strichr(brackets, '{'), brackets + 1);  // differs from "[" only in bit 0x20
  EXPECT_EQ(strichr(brackets, 'z'), nullptr);
  EXPECT_EQ(strichr(brackets, 0), brackets + 3);  // the terminator
  // A space is 0x20, exactly the bit that is ignored, so it equals the terminator and matches at
  // index 3.
  EXPECT_EQ(strichr(brackets, ' '), brackets + 3);
  const char* accented = "\xE9\xC9x";
  // The byte 0xC9 itself stands at index 1, yet even this exact match is refused.
  EXPECT_EQ(strichr(accented, 0xC9), nullptr);  // high bytes never match
  EXPECT_EQ(strichr(accented, 'X'), accented + 2);
  EXPECT_EQ(strichr(nullptr, 'a'), nullptr);
}

TEST(StringTools, BackwardSearches) {
  using namespace StringTools;
  const char* text = "abcabc";
  struct CharCase {
    int ch;
    // Characters left out at the end before searching backwards: skip 2 leaves "abca", whose last
    // 'b' is at 1. A negative skip counts as 0, and one that reaches the whole length finds
    // nothing.
    int skip;
    int expected;  // index, -1 for null
  } chars[] = {{'b', 0, 4}, {'b', 2, 1}, {'b', 5, -1}, {'b', 6, -1}, {'b', -7, 4}, {'z', 0, -1}};
  for (const CharCase& c : chars) {
    const char* hit = StringTools::strrchr(text, c.ch, c.skip);
    EXPECT_EQ(hit ? hit - text : -1, c.expected) << c.ch << " skip " << c.skip;
  }
  EXPECT_EQ(StringTools::strrchr("", 'b', 0), nullptr);
  EXPECT_EQ(strirchr(text, 'B', 0), text + 4);
  EXPECT_EQ(strirchr(text, 'B', -100), text + 4);
  EXPECT_EQ(strirchr("\xE9", 0xC9, 0), nullptr);

  struct StrCase {
    const char* find;
    // The whole match must fit in what remains: skip 1 leaves "abcab", so the "bc" at 4 is cut and
    // the one at 1 is found.
    int skip;
    bool ignoreCase;
    int expected;
  } strs[] = {
      {"bc", 0, false, 4},  {"bc", 1, false, 1}, {"bc", 3, false, 1},  {"bc", 4, false, -1},
      {"BC", 0, false, -1}, {"BC", 0, true, 4},  {"bc", -9, false, 4}, {"abcabcabc", 0, false, -1},
  };
  for (const StrCase& c : strs) {
    const char* hit = c.ignoreCase ? strirstr(text, c.find, c.skip) : strrstr(text, c.find, c.skip);
    EXPECT_EQ(hit ? hit - text : -1, c.expected) << c.find << " skip " << c.skip;
  }
  EXPECT_EQ(strrstr(nullptr, "a", 0), nullptr);
  EXPECT_EQ(strirstr(text, nullptr, 0), nullptr);
}

}  // namespace
