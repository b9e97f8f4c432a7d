#include "LineDiff.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace LineDiff {

namespace {

// The search for a shortest path through a part gives up after
// max(kFewestSteps, sqrt(kWork * lines)) steps from each end.
constexpr long kFewestSteps = 1024;
constexpr double kWork = 4;

// The lines between the first and the last that both sides share, each as
// a number (equal lines, equal numbers), and which of all the lines change
// (a line neither side shares with the other, at once; the others as the
// diff finds).
struct Sides {
  std::vector<size_t> oldIds;
  std::vector<size_t> newIds;
  char* oldChanged = nullptr;  // of the old lines from the first numbered
  char* newChanged = nullptr;
};

// Numbers for lines: the first line seen gets 0, the next other line 1, and
// so on. Open addressing over the lines' hashes.
class LineNumbers {
 public:
  explicit LineNumbers(size_t lines) {
    size_t slots = 16;
    while (slots < 2 * lines) slots *= 2;
    m_slots.resize(slots);
    m_lines.reserve(lines);
  }

  size_t Number(std::string_view line) {
    const size_t hash = std::hash<std::string_view>()(line);
    for (size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
      Slot& slot = m_slots[at];
      if (slot.idPlusOne == 0) {
        slot.hash = hash;
        m_lines.push_back(line);
        slot.idPlusOne = m_lines.size();
        return m_lines.size() - 1;
      }
      if (slot.hash == hash && m_lines[slot.idPlusOne - 1] == line) return slot.idPlusOne - 1;
    }
  }
  size_t Count() const { return m_lines.size(); }

 private:
  struct Slot {
    size_t hash = 0;
    size_t idPlusOne = 0;  // 0: free
  };
  std::vector<Slot> m_slots;
  std::vector<std::string_view> m_lines;
};

// Numbers the lines of [oldFirst, oldFirst + oldCount) and [newFirst,
// newFirst + newCount); a line that does not occur on the other side is
// marked changed at once, the others are left for the diff.
void Number(const std::string_view* oldFirst, size_t oldCount, const std::string_view* newFirst,
            size_t newCount, Sides& s) {
  LineNumbers numbers(oldCount + newCount);
  s.oldIds.reserve(oldCount);
  for (size_t i = 0; i < oldCount; ++i) s.oldIds.push_back(numbers.Number(oldFirst[i]));
  s.newIds.reserve(newCount);
  for (size_t i = 0; i < newCount; ++i) s.newIds.push_back(numbers.Number(newFirst[i]));
  // For each number: whether it occurs in the old lines, in the new ones.
  std::vector<char> inOld(numbers.Count(), 0);
  std::vector<char> inNew(numbers.Count(), 0);
  for (size_t id : s.oldIds) inOld[id] = 1;
  for (size_t id : s.newIds) inNew[id] = 1;
  for (size_t i = 0; i < oldCount; ++i) s.oldChanged[i] = !inNew[s.oldIds[i]];
  for (size_t i = 0; i < newCount; ++i) s.newChanged[i] = !inOld[s.newIds[i]];
}

// How far paths of d steps reach on each diagonal k = x - y of the grid of
// a part's old lines (x) and new lines (y), counted from one of its ends:
// reach[offset + k], -1 where none has come yet.
struct Row {
  std::vector<long> reach;
  long offset = 0;
  // Diagonals that have left the grid at either side are not grown again.
  long start = 0;
  long end = 0;

  void Reset(long size, long at) {
    std::fill(reach.begin(), reach.begin() + size, -1);
    offset = at;
    reach[offset + 1] = 0;
    start = end = 0;
  }

  // The reach of paths of d steps that goes furthest into the part (x + y
  // the largest) on the grid; false when none is on it.
  bool Furthest(long d, long n, long m, long& bestX, long& bestY) const {
    bool found = false;
    for (long k = -d + start; k <= d - end; k += 2) {
      const long x = reach[offset + k];
      const long y = x - k;
      if (x < 0 || x > n || y < 0 || y > m || (found && x + y <= bestX + bestY)) continue;
      bestX = x;
      bestY = y;
      found = true;
    }
    return found;
  }

  // Paths of d steps: on each diagonal one step from the neighbour that
  // reaches further, then along lines that are equal(x, y). True as soon as
  // met(k, x, y) holds for a reach on the grid.
  template <class Equal, class Met>
  bool Grow(long d, long n, long m, Equal equal, Met met) {
    for (long k = -d + start; k <= d - end; k += 2) {
      const long at = offset + k;
      long x =
          k == -d || (k != d && reach[at - 1] < reach[at + 1]) ? reach[at + 1] : reach[at - 1] + 1;
      long y = x - k;
      while (x < n && y < m && equal(x, y)) ++x, ++y;
      reach[at] = x;
      if (x > n)
        end += 2;
      else if (y > m)
        start += 2;
      else if (met(k, x, y))
        return true;
    }
    return false;
  }
};

// Myers' diff of the lines that occur on both sides: marks changed those
// that no longest common subsequence of the two keeps. Linear space: two
// rows of furthest reaches, one from each end, shared by every part.
class Myers {
 public:
  Myers(Sides& s) : m_s(s) {
    for (size_t i = 0; i < s.oldIds.size(); ++i)
      if (!s.oldChanged[i]) m_a.push_back(i), m_aIds.push_back(s.oldIds[i]);
    for (size_t i = 0; i < s.newIds.size(); ++i)
      if (!s.newChanged[i]) m_b.push_back(i), m_bIds.push_back(s.newIds[i]);
    const long limit = CostLimit(static_cast<long>(m_a.size() + m_b.size()));
    m_forward.reach.resize(2 * limit + 3);
    m_backward.reach.resize(2 * limit + 3);
  }

  void Run() {
    // The parts still to compare, one after another: no recursion.
    struct Part {
      size_t a0, a1, b0, b1;
    };
    std::vector<Part> parts{{0, m_a.size(), 0, m_b.size()}};
    while (!parts.empty()) {
      Part p = parts.back();
      parts.pop_back();
      while (p.a0 < p.a1 && p.b0 < p.b1 && A(p.a0) == B(p.b0)) ++p.a0, ++p.b0;
      while (p.a0 < p.a1 && p.b0 < p.b1 && A(p.a1 - 1) == B(p.b1 - 1)) --p.a1, --p.b1;
      // A part with one side empty changes whole; so would one that does
      // not shrink, which never happens.
      size_t x = 0;
      size_t y = 0;
      if (p.a0 == p.a1 || p.b0 == p.b1 || !MiddleSnake(p.a0, p.a1, p.b0, p.b1, x, y)) {
        for (size_t i = p.a0; i < p.a1; ++i) m_s.oldChanged[m_a[i]] = 1;
        for (size_t i = p.b0; i < p.b1; ++i) m_s.newChanged[m_b[i]] = 1;
        continue;
      }
      parts.push_back({p.a0 + x, p.a1, p.b0 + y, p.b1});
      parts.push_back({p.a0, p.a0 + x, p.b0, p.b0 + y});
    }
  }

 private:
  size_t A(size_t i) const { return m_aIds[i]; }
  size_t B(size_t i) const { return m_bIds[i]; }

  // A point (x, y) of a shortest edit path through the part whose old lines
  // are [a0, a1) and new lines [b0, b1), both not empty and their first and
  // last lines different, counted from the part's start; neither its start
  // nor its end. The paths from both ends grow a step at a time until they
  // meet: each row holds, by diagonal k = x - y, how far a path of d steps
  // reaches (the backward row counts from the part's end). False when the
  // paths do not meet inside the part, which never happens.
  bool MiddleSnake(size_t a0, size_t a1, size_t b0, size_t b1, size_t& splitX, size_t& splitY) {
    const long n = static_cast<long>(a1 - a0);
    const long m = static_cast<long>(b1 - b0);
    // The paths meet within maxD steps from each end; the search gives up
    // after `limit` steps, and the rows hold the diagonals they reach.
    const long maxD = (n + m + 1) / 2;
    const long limit = std::min(maxD, CostLimit(n + m));
    const long offset = limit + 1;
    const long size = 2 * limit + 3;
    m_forward.Reset(size, offset);
    m_backward.Reset(size, offset);
    const long delta = n - m;
    // The reach of the other row on diagonal k, or -1.
    auto facing = [&](const Row& other, long k) {
      const long at = offset + delta - k;
      return at >= 0 && at < size ? other.reach[at] : -1;
    };
    // With an odd delta the forward path meets the backward one; else the
    // backward path meets the forward one.
    const bool forwardMeets = (delta & 1) != 0;
    bool met = false;
    long d = 0;
    for (; d <= limit && !met; ++d) {
      met = m_forward.Grow(
          d, n, m, [&](long x, long y) { return A(a0 + x) == B(b0 + y); },
          [&](long k, long x, long y) {
            const long back = forwardMeets ? facing(m_backward, k) : -1;
            return back != -1 && x >= n - back && Split(x, y, n, m, splitX, splitY);
          });
      if (met) break;
      met = m_backward.Grow(
          d, n, m, [&](long x, long y) { return A(a1 - 1 - x) == B(b1 - 1 - y); },
          [&](long k, long x, long) {
            const long forwardX = forwardMeets ? -1 : facing(m_forward, k);
            return forwardX != -1 && forwardX >= n - x &&
                   Split(forwardX, forwardX - (delta - k), n, m, splitX, splitY);
          });
    }
    if (met) return true;
    // Past the limit: the split is where either side's paths reach
    // furthest into the part.
    --d;
    long forwardX = 0, forwardY = 0, backwardX = 0, backwardY = 0;
    const bool forward = m_forward.Furthest(d, n, m, forwardX, forwardY);
    const bool backward = m_backward.Furthest(d, n, m, backwardX, backwardY);
    if (forward && (!backward || forwardX + forwardY >= backwardX + backwardY) &&
        Split(forwardX, forwardY, n, m, splitX, splitY))
      return true;
    return backward && Split(n - backwardX, m - backwardY, n, m, splitX, splitY);
  }

  // The steps the paths of a part of `lines` lines take from each end before
  // they give up meeting on a shortest path: enough for every diff of a
  // few thousand changes, and few enough that a part's search costs about
  // as much as reading its lines a few hundred times.
  static long CostLimit(long lines) {
    return std::max<long>(kFewestSteps,
                          static_cast<long>(std::sqrt(kWork * static_cast<double>(lines))));
  }

  // The split at (x, y); false at a corner, which would leave the part whole.
  static bool Split(long x, long y, long n, long m, size_t& splitX, size_t& splitY) {
    splitX = static_cast<size_t>(x);
    splitY = static_cast<size_t>(y);
    return !(x == 0 && y == 0) && !(x == n && y == m);
  }

  Sides& m_s;
  std::vector<size_t> m_a;     // old lines that occur in the new ones
  std::vector<size_t> m_b;     // new lines that occur in the old ones
  std::vector<size_t> m_aIds;  // their numbers
  std::vector<size_t> m_bIds;
  Row m_forward;
  Row m_backward;
};

// A run of changed lines of one side, [start, end): possibly empty, where
// the side has none between two kept lines.
struct Group {
  size_t start = 0;
  size_t end = 0;
};

// One side's lines and what changes of them, walked by its groups. Group i
// of one side faces group i of the other: as many kept lines stand before
// each.
class Side {
 public:
  Side(const std::vector<std::string_view>& lines, std::vector<char>& changed)
      : m_lines(lines), m_changed(changed) {}

  Group First() const {
    Group g;
    while (g.end < m_lines.size() && m_changed[g.end]) ++g.end;
    return g;
  }
  // The group after the next kept line; false after the last.
  bool Next(Group& g) const {
    if (g.end == m_lines.size()) return false;
    g.start = g.end = g.end + 1;
    while (g.end < m_lines.size() && m_changed[g.end]) ++g.end;
    return true;
  }
  // The group before the kept line before it; false at the first.
  bool Previous(Group& g) const {
    if (g.start == 0) return false;
    g.start = g.end = g.start - 1;
    while (g.start > 0 && m_changed[g.start - 1]) --g.start;
    return true;
  }
  // Moves the group one line down when its first line equals the kept line
  // after it (the same lines then change), joining the group after it
  // should they touch.
  bool SlideDown(Group& g) {
    if (g.end == m_lines.size() || m_lines[g.start] != m_lines[g.end]) return false;
    m_changed[g.start++] = 0;
    m_changed[g.end++] = 1;
    while (g.end < m_lines.size() && m_changed[g.end]) ++g.end;
    return true;
  }
  // The same upwards.
  bool SlideUp(Group& g) {
    if (g.start == 0 || m_lines[g.start - 1] != m_lines[g.end - 1]) return false;
    m_changed[--g.start] = 1;
    m_changed[--g.end] = 0;
    while (g.start > 0 && m_changed[g.start - 1]) --g.start;
    return true;
  }

 private:
  const std::vector<std::string_view>& m_lines;
  std::vector<char>& m_changed;
};

// Moves each group of `side` among equal lines so that it joins the groups
// it can reach and, where it can, faces a group of `other`: a deletion and
// an insertion at one place are one hunk. The lines that change stay as
// many.
void Compact(Side side, Side other) {
  Group g = side.First();
  Group facing = other.First();
  for (;;) {
    if (g.end != g.start) {
      size_t size = 0;
      size_t earliestEnd = 0;
      bool faces = false;
      size_t facingEnd = 0;
      // Up as far as it goes, then down as far as it goes; again while it
      // grows by joining another group.
      do {
        size = g.end - g.start;
        faces = false;
        while (side.SlideUp(g)) other.Previous(facing);
        earliestEnd = g.end;
        if (facing.end > facing.start) faces = true, facingEnd = g.end;
        while (side.SlideDown(g)) {
          other.Next(facing);
          if (facing.end > facing.start) faces = true, facingEnd = g.end;
        }
      } while (size != g.end - g.start);
      // Back to the last place where it faced a group of the other side.
      if (faces && g.end != earliestEnd) {
        while (g.end != facingEnd) {
          side.SlideUp(g);
          other.Previous(facing);
        }
      }
    }
    if (!side.Next(g)) break;
    other.Next(facing);
  }
}

}  // namespace

std::vector<Hunk> Hunks(const std::vector<std::string_view>& oldLines,
                        const std::vector<std::string_view>& newLines) {
  const size_t n = oldLines.size();
  const size_t m = newLines.size();
  // The first and the last lines that both sides share are kept, and need
  // no number.
  size_t first = 0;
  while (first < n && first < m && oldLines[first] == newLines[first]) ++first;
  size_t last = 0;
  while (first + last < n && first + last < m && oldLines[n - 1 - last] == newLines[m - 1 - last])
    ++last;
  std::vector<char> oldChanged(n, 0);
  std::vector<char> newChanged(m, 0);
  if (first + last < n || first + last < m) {
    Sides s;
    s.oldChanged = oldChanged.data() + first;
    s.newChanged = newChanged.data() + first;
    Number(oldLines.data() + first, n - first - last, newLines.data() + first, m - first - last, s);
    Myers(s).Run();
    Compact(Side(oldLines, oldChanged), Side(newLines, newChanged));
    Compact(Side(newLines, newChanged), Side(oldLines, oldChanged));
  }

  std::vector<Hunk> hunks;
  size_t i = 0;
  size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && !oldChanged[i] && !newChanged[j]) {
      ++i, ++j;
      continue;
    }
    Hunk h;
    h.oldStart = i;
    h.newStart = j;
    while (i < n && oldChanged[i]) ++i;
    while (j < m && newChanged[j]) ++j;
    // Past the end of one side every line of the other changes.
    if (i == n) j = m;
    if (j == m) i = n;
    h.oldCount = i - h.oldStart;
    h.newCount = j - h.newStart;
    hunks.push_back(h);
  }
  return hunks;
}

}  // namespace LineDiff
