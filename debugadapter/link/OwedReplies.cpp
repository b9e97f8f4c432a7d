#include "OwedReplies.h"

void OwedReplies::Sent(QueryKind kind) {
  if (!m_runs.empty() && m_runs.back().kind == kind)
    ++m_runs.back().count;
  else
    m_runs.push_back({kind, 1});
  m_live = true;
}

OwedReplies::Match OwedReplies::Take(QueryKind kind) {
  size_t run = 0;
  while (run < m_runs.size() && m_runs[run].kind != kind) ++run;
  if (run == m_runs.size()) return MATCH_STRAY;
  m_runs.erase(m_runs.begin(), m_runs.begin() + (long)run);
  // The query it answers is the newest one owed when its run is the last
  // and holds no other.
  bool answer = m_live && m_runs.size() == 1 && m_runs.front().count == 1;
  if (--m_runs.front().count == 0) m_runs.pop_front();
  if (answer) m_live = false;
  return answer ? MATCH_ANSWER : MATCH_LATE;
}

bool OwedReplies::Owes(QueryKind kind) const {
  for (const Run& run : m_runs)
    if (run.kind == kind) return true;
  return false;
}
