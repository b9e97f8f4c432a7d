// The line diff: a table of known cases, each line one letter ("_" an empty
// line), answered as hunks "<old start>-<deleted>+<inserted>"; then random
// sequences, whose hunks must turn the old lines into the new ones while
// keeping as many lines as a longest common subsequence holds.

#include "LineDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "CommonSubsequence.h"

namespace {

// The lines of a case: one per letter.
std::vector<std::string_view> Lines(const std::string& letters) {
  // The views point into the caller's string and copy nothing, so that string must outlive the
  // result. Both tests and Shown pass named strings that live until the hunks have been used.
  std::vector<std::string_view> lines;
  // The string is turned into a view before substr: std::string::substr would return a temporary
  // string, and the stored view would dangle.
  for (size_t i = 0; i < letters.size(); ++i)
    lines.push_back(std::string_view(letters).substr(i, 1));
  return lines;
}

// Writes each hunk in the notation of the table. With one letter per line, a line number is also
// an index into the string, so "abcd" to "axcd", one line replaced at 1, reads "1-b+x".
std::vector<std::string> Shown(const std::string& before, const std::string& after) {
  std::vector<std::string> shown;
  for (const LineDiff::Hunk& h : LineDiff::Hunks(Lines(before), Lines(after))) {
    std::string hunk = std::to_string(h.oldStart);
    // A count of zero leaves its part out, which is how a pure insertion reads "1+b" and a pure
    // deletion "1-b".
    if (h.oldCount) hunk += "-" + before.substr(h.oldStart, h.oldCount);
    if (h.newCount) hunk += "+" + after.substr(h.newStart, h.newCount);
    shown.push_back(hunk);
  }
  return shown;
}

}  // namespace

TEST(LineDiff, HunksOfKnownCases) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    std::vector<std::string> hunks;
  } cases[] = {
      {"both empty", "", "", {}},
      {"equal", "abc", "abc", {}},
      {"the old side empty: all inserted", "", "ab", {"0+ab"}},
      {"the new side empty: all deleted", "ab", "", {"0-ab"}},
      {"insert only", "ac", "abc", {"1+b"}},
      {"insert at the end", "ab", "abc", {"2+c"}},
      {"delete only", "abc", "ac", {"1-b"}},
      {"delete the last", "abc", "ab", {"2-c"}},
      {"one line replaced", "abcd", "axcd", {"1-b+x"}},
      {"replaced lines and an insertion", "abcd", "axcde", {"1-b+x", "4+e"}},
      {"nothing in common", "abc", "xy", {"0-abc+xy"}},
      {"a line moved to the end", "abcd", "bcda", {"0-a", "4+a"}},
      {"a line moved to the start", "abcd", "dabc", {"0+d", "3-d"}},
      {"a block moved: the longer part stays", "abcdefg", "efgabcd", {"0+efg", "4-efg"}},
      {"two lines swapped", "abc", "acb", {"1-b", "3+b"}},
      {"repeated lines deleted: one hunk", "aaaa", "aa", {"2-aa"}},
      {"repeated lines inserted: one hunk", "aa", "aaaaa", {"2+aaa"}},
      {"a repeated pair deleted", "ababab", "abab", {"4-ab"}},
      {"an insertion among repeats joins the deletion it can face", "xaay", "xaby", {"2-a+b"}},
      {"a deletion among repeats faces the insertion", "xaaby", "xacy", {"2-ab+c"}},
      {"blank lines collapsed", "a___b__c", "a_b_c", {"2-__", "6-_"}},
      {"braces between changed lines", "p{q}r{s}", "P{q}R{S}", {"0-p+P", "4-r+R", "6-s+S"}},
      {"an insertion that could split a run joins it", "abcbc", "abcbcbc", {"5+bc"}},
      // Cases that a shortest edit path alone answers in more hunks.
      {"a deletion moved to face the insertion", "bb", "ab", {"0-b+a"}},
      {"an insertion moved to face the deletion", "cc", "bac", {"0-c+ba"}},
      {"two insertions among repeats joined", "aaa", "baaaa", {"0+ba"}},
      {"two deletions among repeats joined", "abbaa", "aa", {"1-bba"}},
  };
  // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(Shown(c.before, c.after), c.hunks) << c.name;
}

TEST(LineDiff, RandomSequencesKeepALongestCommonSubsequence) {
  // The seed is fixed, so a failing round comes back on the next run with the same standard
  // library.
  std::mt19937 random(40);
  for (int round = 0; round < 3000; ++round) {
    // One to six different letters: round 0 has only "a", where every line matches every other,
    // and more letters make matches rarer.
    const int letters = 1 + round % 6;
    std::uniform_int_distribution<int> letter(0, letters - 1);
    // Every third round stays within 8 lines, the others go up to 40. A length of 0 is possible,
    // so empty sides occur too.
    std::uniform_int_distribution<int> length(0, round % 3 == 0 ? 8 : 40);
    std::string before;
    for (int n = length(random); n > 0; --n) before += static_cast<char>('a' + letter(random));
    // The new side: mostly the old one edited, sometimes another sequence.
    std::string after;
    if (round % 5 == 0) {
      for (int n = length(random); n > 0; --n) after += static_cast<char>('a' + letter(random));
    } else {
      for (char c : before) {
        // Of ten rolls, 0 drops the line, 1 puts a capital before it and keeps it, 2 draws a
        // letter again, perhaps the same one, and the rest keep it. The old side has no capitals,
        // so an inserted one matches nothing there.
        const int roll = static_cast<int>(random() % 10);
        if (roll == 0) continue;
        if (roll == 1) after += static_cast<char>('A' + letter(random));
        after += roll == 2 ? static_cast<char>('a' + letter(random)) : c;
      }
    }
    const std::vector<LineDiff::Hunk> hunks = LineDiff::Hunks(Lines(before), Lines(after));
    // In order, never touching, the lines between them kept and equal; the
    // hunks applied give the new side.
    std::string applied;
    size_t oldAt = 0;
    size_t newAt = 0;
    size_t changed = 0;
    for (size_t i = 0; i < hunks.size(); ++i) {
      const LineDiff::Hunk& h = hunks[i];
      ASSERT_TRUE(h.oldCount + h.newCount > 0) << before << " -> " << after;
      // Only the first hunk may start right at the running position; a later one must leave at
      // least one kept line after the hunk before it. Stopping here also keeps the unsigned
      // subtractions below from wrapping.
      ASSERT_TRUE(i == 0 ? h.oldStart >= oldAt : h.oldStart > oldAt) << before << " -> " << after;
      ASSERT_EQ(h.oldStart - oldAt, h.newStart - newAt) << before << " -> " << after;
      EXPECT_EQ(before.substr(oldAt, h.oldStart - oldAt), after.substr(newAt, h.newStart - newAt))
          << before << " -> " << after;
      // The kept lines are taken from the old side and only the inserted ones from the new, so a
      // wrong hunk shows up in the result.
      applied += before.substr(oldAt, h.oldStart - oldAt) + after.substr(h.newStart, h.newCount);
      oldAt = h.oldStart + h.oldCount;
      newAt = h.newStart + h.newCount;
      changed += h.oldCount + h.newCount;
    }
    // substr throws when its start lies past the end, so this has to stop the test first.
    ASSERT_LE(oldAt, before.size());
    applied += before.substr(oldAt);
    EXPECT_EQ(applied, after) << before << " -> " << after;
    // A shortest edit deletes and inserts whatever the common subsequence does not hold: "abcd" to
    // "axcd" shares 3 lines, so 4 + 4 - 2 * 3 = 2 lines change.
    EXPECT_EQ(changed, before.size() + after.size() - 2 * CommonSubsequenceLength(before, after))
        << before << " -> " << after;
  }
}

TEST(LineDiff, LongDiffsPastTheSearchLimitStillTurnOneSideIntoTheOther) {
  // Lines of four kinds, most of them changed: shortest paths longer than
  // the search allows.
  std::mt19937 random(41);
  std::string before;
  std::string after;
  for (int i = 0; i < 40000; ++i) before += static_cast<char>('a' + random() % 4);
  // A third of the lines are dropped on average; of the rest, about half stay and half are drawn
  // again.
  for (char c : before)
    if (random() % 3) after += random() % 2 ? c : static_cast<char>('a' + random() % 4);
  // Only correctness is checked from here on, not the number of changed lines: the hunks must be
  // in step and rebuild the new side.
  const std::vector<LineDiff::Hunk> hunks = LineDiff::Hunks(Lines(before), Lines(after));
  std::string applied;
  size_t oldAt = 0;
  size_t newAt = 0;
  for (const LineDiff::Hunk& h : hunks) {
    ASSERT_EQ(h.oldStart - oldAt, h.newStart - newAt);
    ASSERT_EQ(before.substr(oldAt, h.oldStart - oldAt), after.substr(newAt, h.newStart - newAt));
    applied += before.substr(oldAt, h.oldStart - oldAt) + after.substr(h.newStart, h.newCount);
    oldAt = h.oldStart + h.oldCount;
    newAt = h.newStart + h.newCount;
  }
  applied += before.substr(oldAt);
  EXPECT_EQ(applied, after);
}
