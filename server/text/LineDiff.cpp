#include "LineDiff.h"

#include <algorithm>
#include <unordered_map>

namespace LineDiff {

namespace {

// Both sequences with each line as a number (equal lines, equal numbers),
// and which lines change.
struct Sides {
  std::vector<size_t> oldIds;
  std::vector<size_t> newIds;
  std::vector<char> oldChanged;
  std::vector<char> newChanged;
};

// Numbers the lines; a line that does not occur on the other side is marked
// changed at once, the others are left for the diff.
void Number(const std::vector<std::string_view>& oldLines,
            const std::vector<std::string_view>& newLines, Sides& s) {
  std::unordered_map<std::string_view, size_t> ids;
  ids.reserve(oldLines.size() + newLines.size());
  // For each number: whether it occurs in the old lines, in the new ones.
  std::vector<char> inOld;
  std::vector<char> inNew;
  auto number = [&](std::string_view line) {
    const size_t id = ids.emplace(line, ids.size()).first->second;
    if (id == inOld.size()) {
      inOld.push_back(0);
      inNew.push_back(0);
    }
    return id;
  };
  s.oldIds.reserve(oldLines.size());
  for (std::string_view line : oldLines) {
    s.oldIds.push_back(number(line));
    inOld[s.oldIds.back()] = 1;
  }
  s.newIds.reserve(newLines.size());
  for (std::string_view line : newLines) {
    s.newIds.push_back(number(line));
    inNew[s.newIds.back()] = 1;
  }
  s.oldChanged.assign(oldLines.size(), 0);
  s.newChanged.assign(newLines.size(), 0);
  for (size_t i = 0; i < s.oldIds.size(); ++i) s.oldChanged[i] = !inNew[s.oldIds[i]];
  for (size_t i = 0; i < s.newIds.size(); ++i) s.newChanged[i] = !inOld[s.newIds[i]];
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
      if (!s.oldChanged[i]) m_a.push_back(i);
    for (size_t i = 0; i < s.newIds.size(); ++i)
      if (!s.newChanged[i]) m_b.push_back(i);
    const size_t maxD = (m_a.size() + m_b.size() + 1) / 2;
    m_forward.reach.resize(2 * maxD + 3);
    m_backward.reach.resize(2 * maxD + 3);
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
      if (p.a0 == p.a1 || p.b0 == p.b1) {
        for (size_t i = p.a0; i < p.a1; ++i) m_s.oldChanged[m_a[i]] = 1;
        for (size_t i = p.b0; i < p.b1; ++i) m_s.newChanged[m_b[i]] = 1;
        continue;
      }
      size_t x = 0;
      size_t y = 0;
      if (!MiddleSnake(p.a0, p.a1, p.b0, p.b1, x, y)) {
        // Never so: a part that would not shrink changes whole.
        for (size_t i = p.a0; i < p.a1; ++i) m_s.oldChanged[m_a[i]] = 1;
        for (size_t i = p.b0; i < p.b1; ++i) m_s.newChanged[m_b[i]] = 1;
        continue;
      }
      parts.push_back({p.a0 + x, p.a1, p.b0 + y, p.b1});
      parts.push_back({p.a0, p.a0 + x, p.b0, p.b0 + y});
    }
  }

 private:
  size_t A(size_t i) const { return m_s.oldIds[m_a[i]]; }
  size_t B(size_t i) const { return m_s.newIds[m_b[i]]; }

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
    const long maxD = (n + m + 1) / 2;
    const long offset = maxD + 1;
    const long size = 2 * maxD + 3;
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
    for (long d = 0; d <= maxD && !met; ++d) {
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
    return met;
  }

  // The split at (x, y); false at a corner, which would leave the part whole.
  static bool Split(long x, long y, long n, long m, size_t& splitX, size_t& splitY) {
    splitX = static_cast<size_t>(x);
    splitY = static_cast<size_t>(y);
    return !(x == 0 && y == 0) && !(x == n && y == m);
  }

  Sides& m_s;
  std::vector<size_t> m_a;  // old lines that occur in the new ones
  std::vector<size_t> m_b;  // new lines that occur in the old ones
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
  Side(const std::vector<size_t>& ids, std::vector<char>& changed)
      : m_ids(ids), m_changed(changed) {}

  Group First() const {
    Group g;
    while (g.end < m_ids.size() && m_changed[g.end]) ++g.end;
    return g;
  }
  // The group after the next kept line; false after the last.
  bool Next(Group& g) const {
    if (g.end == m_ids.size()) return false;
    g.start = g.end = g.end + 1;
    while (g.end < m_ids.size() && m_changed[g.end]) ++g.end;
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
    if (g.end == m_ids.size() || m_ids[g.start] != m_ids[g.end]) return false;
    m_changed[g.start++] = 0;
    m_changed[g.end++] = 1;
    while (g.end < m_ids.size() && m_changed[g.end]) ++g.end;
    return true;
  }
  // The same upwards.
  bool SlideUp(Group& g) {
    if (g.start == 0 || m_ids[g.start - 1] != m_ids[g.end - 1]) return false;
    m_changed[--g.start] = 1;
    m_changed[--g.end] = 0;
    while (g.start > 0 && m_changed[g.start - 1]) --g.start;
    return true;
  }

 private:
  const std::vector<size_t>& m_ids;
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
  Sides s;
  Number(oldLines, newLines, s);
  Myers(s).Run();
  Compact(Side(s.oldIds, s.oldChanged), Side(s.newIds, s.newChanged));
  Compact(Side(s.newIds, s.newChanged), Side(s.oldIds, s.oldChanged));

  std::vector<Hunk> hunks;
  const size_t n = oldLines.size();
  const size_t m = newLines.size();
  size_t i = 0;
  size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && !s.oldChanged[i] && !s.newChanged[j]) {
      ++i, ++j;
      continue;
    }
    Hunk h;
    h.oldStart = i;
    h.newStart = j;
    while (i < n && s.oldChanged[i]) ++i;
    while (j < m && s.newChanged[j]) ++j;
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
