// The hunks of a line diff: what turns one sequence of lines into another,
// as few lines as a line diff can change, in as few hunks as it finds.
//
// The lines kept are a longest common subsequence of the two (Myers'
// O((N+M)D) algorithm, D the lines that change, in linear space: the middle
// snake splits each part in two), found on the lines that occur on both
// sides once the common first and last lines are set aside. A search that
// would take more than max(1,024, sqrt(4 (N+M))) steps from each end of a
// part splits it where its paths reach furthest instead, so that a diff of
// huge texts that share their lines in another order costs about that many
// steps for each line instead of N times M; the hunks then still turn one
// side into the other, with perhaps a few lines more. A run of changes that
// could stand in more than one place among equal lines is moved to join its
// neighbours and to face the change on the other side, so that a deletion
// beside an insertion is one hunk.
//
// For example, old «a b c d» and new «a x c d e»:
//   hunks {1, 1, 1, 1} (b replaced by x) and {4, 0, 4, 1} (e inserted).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace LineDiff {

// Lines [oldStart, oldStart + oldCount) of the old sequence replaced by
// lines [newStart, newStart + newCount) of the new. Hunks come in order and
// never touch: between two of them (and before the first, after the last)
// stand lines kept, equal on both sides and as many on each.
struct Hunk {
  size_t oldStart = 0;
  size_t oldCount = 0;
  size_t newStart = 0;
  size_t newCount = 0;
};

// The hunks that turn `oldLines` into `newLines`; none when they are equal.
// Lines are compared whole, bytes as they are (a line break that is part of
// a line counts).
std::vector<Hunk> Hunks(const std::vector<std::string_view>& oldLines,
                        const std::vector<std::string_view>& newLines);

}  // namespace LineDiff
