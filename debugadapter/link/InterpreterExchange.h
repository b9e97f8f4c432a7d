// One exchange with the interpreter at a time: a query goes out, its reply
// comes back. The exchange owns the pending query from end to end: what has
// arrived before it goes out is read first, a link out of step is brought
// back in step, the wait for the reply runs to its deadline on the
// replaceable clock, and each reply the listener hands over is matched
// against the replies owed. As long as each reply has its query's kind, a
// value is shown only as the answer of its own query: a missed, late,
// dropped or unexpected reply costs the queries until the link is in step
// again, never a wrong answer. (A late reply of the other kind than its
// query's looks like the reply of a later query of that kind.)
#pragma once

#include <functional>
#include <string>

#include "IDebugClient.h"
#include "LinkOwner.h"
#include "OwedReplies.h"
#include "PendingQuery.h"
#include "ReceivedFrames.h"

class InterpreterExchange {
 public:
  explicit InterpreterExchange(LinkOwner* owner) : m_pOwner(owner) {}

  // Sends a query of `kind` on `client` with `send` (false: not sent) and
  // waits for its reply: true when it came. Before it goes out, what has
  // arrived is read (none of it answers this query), and a link out of
  // step is brought back in step: a query was given up (its reply may still
  // be owed, or have come late), or replies came that no query awaited (told
  // to the owner). False at once with nothing connected, when the link
  // cannot be brought in step first, when a stop has overtaken the fetch,
  // when the query is not sent, when the connection is lost, when
  // kReplyDeadlineMs runs out (told to the owner, naming `what`), or while
  // the session is ending (LinkOwner::Ending; its beginning ends the wait at
  // once, the reply then owed as after a missed deadline, and nothing told).
  bool Ask(IDebugClient* client, QueryKind kind, const std::string& what,
           const std::function<bool()>& send);

  // From the listener: the replies, each matched against the replies owed.
  void OnNoValue();
  void OnValue(DebugValue* value);
  void OnStack(IDebugStack* stack);
  // The connection ended: a next one owes nothing.
  void Forget();

  // The query out, if any, and what its answer brought.
  PendingQuery& Query() { return m_query; }
  // Frames received since the stack trace last emptied the list.
  ReceivedFrames& Frames() { return m_frames; }
  const ReceivedFrames& Frames() const { return m_frames; }

 private:
  friend struct DebugSessionPeer;

  // Whether a reply of `kind` answers the query waiting now. A late reply of
  // a query given up is dropped; one that no query of its kind owes is
  // dropped too, and counted as a stray when no query waits (while one
  // waits, it may be that query's answer of the wrong kind, and the query
  // then misses its deadline).
  bool Answers(QueryKind kind);
  // Polls until the reply of `kind` to the query just sent arrives: true
  // then; false at once with nothing connected, when the connection is
  // lost, when kReplyDeadlineMs runs out (told, as Ask tells it), or when
  // the session begins to end (the reply stays owed in both).
  bool WaitReply(IDebugClient* client, QueryKind kind, const std::string& what);
  // Sends a query of `kind` that keeps nothing of its answer, only to bring
  // the link in step, and waits for its answer: true when it came.
  bool Probe(IDebugClient* client, QueryKind kind);

  LinkOwner* m_pOwner;
  PendingQuery m_query;
  ReceivedFrames m_frames;
  // The replies still owed, the live query's last.
  OwedReplies m_owed;
  // Replies that came while no query waited and none of their kind was
  // owed, since the last query: more may follow, to be taken for the next
  // query's. The next query first brings the link back in step, and says
  // so. A count no interpreter can make overflow, however many it sends.
  long long m_strayReplies = 0;
  // No query has been given up, and no reply has come unasked, since a
  // query last had its answer with nothing owed before it: a query goes
  // out alone, and only its own reply answers it.
  bool m_inStep = true;
  // The user was told why the link went out of step (a missed reply, or
  // replies dropped), and is told when it is back in step.
  bool m_outOfStepSaid = false;
};
