// The frame ids the stack traces have given out, each naming its frame's
// stack level. An answer numbers its frames with consecutive ids, level 0
// first, so one entry per answer (its first id and its frame count) holds
// them all, however many frames it had. Entries are never removed: an id
// from any earlier answer, also from before the last stop, still names its
// level.
#pragma once

#include <map>

class FrameIds {
 public:
  // The ids firstId to firstId + count - 1, at levels 0 to count - 1.
  void Add(int firstId, int count) {
    if (count > 0) m_answers[firstId] = count;
  }
  // The level of the frame `id`; false for an id never given out.
  bool Level(int id, int* level) const {
    auto after = m_answers.upper_bound(id);
    if (after == m_answers.begin()) return false;
    auto answer = std::prev(after);
    long long at = (long long)id - answer->first;
    if (at >= answer->second) return false;
    *level = (int)at;
    return true;
  }
  void clear() { m_answers.clear(); }
  void swap(FrameIds& other) { m_answers.swap(other.m_answers); }

 private:
  std::map<int, int> m_answers;  // first id -> frame count
};
