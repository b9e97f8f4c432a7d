#include "InterpreterExchange.h"

#include "Clock.h"
#include "DebugDeadlines.h"
#include "StoredValue.h"

namespace {

QueryKind OtherKind(QueryKind kind) { return kind == QUERY_STACK ? QUERY_VALUE : QUERY_STACK; }

}  // namespace

bool InterpreterExchange::Ask(IDebugClient* client, QueryKind kind, const std::string& what,
                              const std::function<bool()>& send) {
  if (!client || !client->IsConnected()) return false;
  // An ending session asks nothing more: its end is not to wait behind
  // this query's deadline.
  if (m_pOwner->Ending()) return false;
  // What came before the query goes out answers nothing of it: it is read
  // and reported first. A client without a descriptor (a test's) delivers
  // only as a wait polls it: nothing of its has arrived ahead of the query.
  if (client->Descriptor() >= 0) client->Poll();
  bool strays = m_strayReplies > 0;
  if (strays) {
    // The interpreter has sent more replies than it was asked for, and
    // more may be on their way.
    m_pOwner->Tell(
        "dropped " + std::to_string(m_strayReplies) +
        (m_strayReplies == 1 ? " reply" : " replies") +
        " from the interpreter that no query awaited; the link is brought back in step before " +
        what);
    m_strayReplies = 0;
    m_inStep = false;
    m_outOfStepSaid = true;
  }
  // Out of step, a query goes out only once a probe that keeps nothing has
  // had its answer: one of the other kind than the oldest reply owed, whose
  // answer has every reply owed before it come or never come; with none
  // owed (one came late, and may come again, or replies came unasked), one
  // of the other kind than the query, whose reply cannot answer the query
  // should it come late. A query of the other kind than every reply owed,
  // when nothing came unasked, is such a probe itself.
  if (!m_inStep && (strays || m_owed.empty() || m_owed.Owes(kind))) {
    QueryKind probe = OtherKind(m_owed.empty() ? kind : m_owed.Oldest());
    if (!Probe(client, probe)) return false;
    // Its answer came after every reply owed: nothing is owed now. Replies
    // that came unasked behind it (a reply sent twice comes again right
    // behind the first) are counted, and the next query says so; a copy
    // still on its way is of the probe's kind, which a query of the other
    // kind drops while it waits. So after such replies the query goes out
    // only behind a probe of the other kind than its own.
    if (!m_inStep && probe == kind && !Probe(client, OtherKind(kind))) return false;
  }
  // A stop meanwhile has freed what a fetch was for.
  if (m_query.overtaken) return false;
  // A query that did not go out is not waited for: its reply would never
  // come.
  if (!send()) return false;
  return WaitReply(client, kind, what);
}

bool InterpreterExchange::Probe(IDebugClient* client, QueryKind kind) {
  // The stack query is the one asked without a script's expression; for a
  // value, an evaluation of nothing.
  m_query.keep = false;
  bool answered =
      kind == QUERY_STACK
          ? client->GetStack() && WaitReply(client, QUERY_STACK, "the stack query")
          : client->Evaluate("", 0, true) && WaitReply(client, QUERY_VALUE, "evaluate \"\"");
  m_query.keep = true;
  return answered;
}

bool InterpreterExchange::WaitReply(IDebugClient* client, QueryKind kind, const std::string& what) {
  if (!client || !client->IsConnected()) return false;
  m_owed.Sent(kind);
  m_query.answered = false;
  long long deadline = g_pClock->NowMs() + kReplyDeadlineMs;
  for (;;) {
    client->Poll();
    if (m_query.answered) break;
    m_pOwner->ForwardOutput();
    // The end of the connection brings no reply.
    if (!client->IsConnected()) break;
    // Given up for the session's end; the reply may still come, as after a
    // missed deadline.
    if (m_pOwner->Ending()) break;
    if (g_pClock->NowMs() >= deadline) {
      m_pOwner->Tell("no reply to " + what + " within " + std::to_string(kReplyDeadlineMs) + " ms");
      m_outOfStepSaid = true;
      break;
    }
    // The reply, or anything else that comes first, ends the wait at once.
    m_pOwner->AwaitArrival(deadline);
  }
  if (!m_query.answered && !client->IsConnected()) {
    // Nothing more comes on this connection, and a next one owes nothing.
    Forget();
  } else if (!m_query.answered) {
    // Its reply may still come, ahead of the next query's.
    m_owed.GiveUp();
    m_inStep = false;
  } else if (!m_inStep && m_owed.empty() && m_strayReplies == 0) {
    // Every reply owed before it has come or never will, and what came
    // unasked came before it.
    m_inStep = true;
    if (m_outOfStepSaid) m_pOwner->Tell("the link to the interpreter is back in step");
    m_outOfStepSaid = false;
  }
  return m_query.answered;
}

bool InterpreterExchange::Answers(QueryKind kind) {
  switch (m_owed.Take(kind)) {
    case OwedReplies::MATCH_ANSWER:
      m_query.answered = true;
      return true;
    case OwedReplies::MATCH_LATE:
      return false;
    case OwedReplies::MATCH_STRAY:
      if (!m_owed.Live()) {
        ++m_strayReplies;
        m_inStep = false;
      }
      return false;
  }
  return false;
}

void InterpreterExchange::OnNoValue() { Answers(QUERY_VALUE); }

void InterpreterExchange::OnValue(DebugValue* value) {
  if (!Answers(QUERY_VALUE)) return;
  // An overtaken fetch's node may be freed, and its value belongs to a stop
  // that is over.
  if (!m_query.keep || m_query.overtaken) return;
  if (m_query.into) {
    MergeDebugValue(value, m_query.into);
  } else {
    // An earlier copy that was never taken is freed, not lost.
    FreeStoredValue(m_query.value);
    m_query.value = CopyDebugValue(value);
  }
  m_query.gotValue = true;
}

void InterpreterExchange::OnStack(IDebugStack* stack) {
  if (!Answers(QUERY_STACK)) return;
  if (m_query.keep) m_frames.Append(stack);
}

void InterpreterExchange::Forget() {
  m_owed.clear();
  m_strayReplies = 0;
  m_inStep = true;
  m_outOfStepSaid = false;
}
