// The list that takes each name once, against the plain search of the list
// it replaces, over random names with many repeats, starting from lists that
// already hold names (repeated ones too) and growing past several tables.
#include "UniqueNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the list was before: a name is appended when no equal one is there.
bool AppendBySearch(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) != list.end()) return false;
  list.push_back(name);
  return true;
}

TEST(UniqueNames, AsTheSearchOfTheListAppends) {
  unsigned state = 2026;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  // Short names (inline strings), long ones, the empty one, names that
  // differ in their last byte only, in case only, or after a NUL byte.
  auto name = [&](unsigned range) {
    const unsigned n = next() % range;
    switch (n % 6) {
      case 0:
        return std::to_string(n);
      case 1:
        return "Node" + std::to_string(n);
      case 2:
        return std::string(40, 'x') + std::to_string(n);
      case 3:
        return (n % 12 < 6 ? "node" : "NODE") + std::to_string(n / 12);
      case 4:
        return std::string("N\0", 2) + std::to_string(n % 7);
      default:
        return n % 12 == 5 ? std::string() : std::string(1, (char)('a' + n % 26));
    }
  };
  for (int round = 0; round < 200; ++round) {
    const unsigned range = 1 + next() % 3000;
    std::vector<std::string> seed;
    for (unsigned i = next() % 50; i > 0; --i) seed.push_back(name(range));
    std::vector<std::string> expected = seed, got = seed;
    UniqueNames unique(got);
    for (unsigned i = next() % 2000; i > 0; --i) {
      const std::string text = name(range);
      const bool appended = AppendBySearch(expected, text);
      ASSERT_EQ(unique.Append(text), appended) << round << " " << text;
    }
    std::vector<std::string> more;
    for (unsigned i = next() % 100; i > 0; --i) more.push_back(name(range));
    for (const std::string& text : more) AppendBySearch(expected, text);
    unique.AppendAll(more);
    ASSERT_EQ(got, expected) << round;
  }
}

}  // namespace
