// The replies the interpreter still owes, in the order their queries went
// out: one for each query sent whose reply has not come, the query waiting
// now (the live one) last. Replies keep the order of their queries but
// carry no query ids, so a reply goes to the oldest query of its kind that
// owes one; the queries owed before that one are of the other kind, and a
// reply sent after theirs has come in place of theirs: those will not come.
// A query given up (it missed its deadline, the session began to end, or it
// was sent only to bring the link in step and kept nothing) still owes its
// reply, which is dropped when it comes.
//
// Queries of one kind in a row are kept as one run. While replies are owed,
// every query sent is of the other kind than the oldest one owed
// (InterpreterExchange::Ask), and replies only take from the front, so the
// list holds two runs at most, however many queries an interpreter that
// stopped answering has cost.
#pragma once

#include <cstddef>
#include <deque>

#include "PendingQuery.h"

class OwedReplies {
 public:
  // What a reply is to the queries that owe one.
  enum Match {
    // No query of its kind owes one: it came unasked.
    MATCH_STRAY,
    // The late reply of a query given up: it is dropped.
    MATCH_LATE,
    // The answer of the live query.
    MATCH_ANSWER,
  };

  // A query of `kind` went out: it is the live one.
  void Sent(QueryKind kind);
  // The live query, if any, waits no more; its reply stays owed.
  void GiveUp() { m_live = false; }
  // Gives a reply of `kind` to the oldest query of its kind that owes one,
  // which owes nothing then, and neither do the queries owed before it.
  Match Take(QueryKind kind);
  void clear() {
    m_runs.clear();
    m_live = false;
  }

  bool empty() const { return m_runs.empty(); }
  // The kind of the oldest reply owed; only while one is.
  QueryKind Oldest() const { return m_runs.front().kind; }
  bool Owes(QueryKind kind) const;
  // A query waits for its reply.
  bool Live() const { return m_live; }
  // The runs held: what the list costs.
  size_t Runs() const { return m_runs.size(); }

 private:
  struct Run {
    QueryKind kind;
    long long count;
  };
  std::deque<Run> m_runs;
  // The newest query, the last of the last run, waits for its reply.
  bool m_live = false;
};
