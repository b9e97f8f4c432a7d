// The length of a longest common subsequence of two sequences, by the table
// of every pair of prefixes: the plain O(NM) reading that a line diff must
// keep as many lines as. For the tests of the line diff and of formatting.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <class Sequence>
size_t CommonSubsequenceLength(const Sequence& a, const Sequence& b) {
  std::vector<std::vector<size_t>> table(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j)
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                         : std::max(table[i - 1][j], table[i][j - 1]);
  return table[a.size()][b.size()];
}
