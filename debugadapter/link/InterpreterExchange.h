// One exchange with the interpreter at a time: a query goes out, its reply
// comes back. The exchange owns the pending query from end to end: what has
// arrived before it goes out is read first, a link out of step is brought
// back in step, the wait for the reply runs to its deadline on the
// replaceable clock, and each reply the listener hands over is matched
// against the query. A missed, late, doubled or unexpected reply costs at
// most the query it belongs to.
#pragma once

#include <functional>
#include <string>

#include "IDebugClient.h"
#include "LinkOwner.h"
#include "PendingQuery.h"
#include "ReceivedFrames.h"

class InterpreterExchange {
 public:
  explicit InterpreterExchange(LinkOwner* owner) : m_pOwner(owner) {}

  // Sends a query of `kind` on `client` with `send` (false: not sent) and
  // waits for its reply: true when it came. Before it goes out, what has
  // arrived is read (none of it answers this query), and when a reply of
  // this kind is owed, or replies came that no query awaited (told to the
  // owner), the link is brought back in step. False at once with nothing
  // connected, when a stop has overtaken the fetch, when the query is not
  // sent, when the connection is lost, when kReplyDeadlineMs runs out
  // (told to the owner, naming `what`), or while the session is ending
  // (LinkOwner::Ending; its beginning ends the wait at once, the reply then
  // owed as after a missed deadline, and nothing told).
  bool Ask(IDebugClient* client, QueryKind kind, const std::string& what,
           const std::function<bool()>& send);

  // From the listener: the replies, each matched against the query.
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

  // Whether a reply of `kind` answers the pending query: it awaits that
  // kind and has no answer yet. Every other reply is dropped; one that came
  // while no query awaited an answer is counted as a stray.
  bool Answers(QueryKind kind);
  // Polls until the reply of `kind` to the query just sent arrives: true
  // then; false at once with nothing connected, when the connection is
  // lost, when kReplyDeadlineMs runs out (told, as Ask tells it), or when
  // the session begins to end (the kind left owing a reply in both). Replies of other kinds, and
  // later ones, are dropped.
  bool WaitReply(IDebugClient* client, QueryKind kind, const std::string& what);
  // A query of `kind` missed its reply: one of the other kind is sent and
  // answered first. Replies come in the order of their queries, so the one
  // owed has then come (and been dropped) or never will. True when the link
  // is in step again.
  bool Resync(IDebugClient* client, QueryKind kind);

  LinkOwner* m_pOwner;
  PendingQuery m_query;
  ReceivedFrames m_frames;
  // Per kind of query: a query of that kind missed its deadline, so its
  // reply may still come, to be taken for the next one's. The next query of
  // that kind first brings the link back in step, unless a query of another
  // kind has had its reply since (which came after the one owed).
  bool m_replyOwed[QUERY_KINDS] = {};
  // Replies that came while no query awaited one (none owed of their kind)
  // since the last query: more may follow, to be taken for the next
  // query's. The next query first brings the link back in step, and says
  // so.
  int m_strayReplies = 0;
};
