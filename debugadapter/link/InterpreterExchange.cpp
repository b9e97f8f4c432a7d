#include "InterpreterExchange.h"

#include "Clock.h"
#include "DebugDeadlines.h"
#include "StoredValue.h"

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
  if (m_strayReplies > 0) {
    // The interpreter has sent more replies than it was asked for, and
    // more may be on their way.
    m_pOwner->Tell(
        "dropped " + std::to_string(m_strayReplies) +
        (m_strayReplies == 1 ? " reply" : " replies") +
        " from the interpreter that no query awaited; the link is brought back in step before " +
        what);
    m_strayReplies = 0;
    if (!Resync(client, kind)) return false;
  } else if (m_replyOwed[kind] && !Resync(client, kind)) {
    return false;
  }
  // A stop meanwhile has freed what a fetch was for.
  if (m_query.overtaken) return false;
  // A query that did not go out is not waited for: its reply would never
  // come.
  if (!send()) return false;
  return WaitReply(client, kind, what);
}

bool InterpreterExchange::Resync(IDebugClient* client, QueryKind kind) {
  // Of the two kinds, the stack query is the one asked without a script's
  // expression; an evaluation of nothing brings the stack kind in step.
  m_query.keep = false;
  bool answered =
      kind == QUERY_VALUE
          ? client->GetStack() && WaitReply(client, QUERY_STACK, "the stack query")
          : client->Evaluate("", 0, true) && WaitReply(client, QUERY_VALUE, "evaluate \"\"");
  m_query.keep = true;
  if (answered) m_replyOwed[kind] = false;
  return answered;
}

bool InterpreterExchange::WaitReply(IDebugClient* client, QueryKind kind, const std::string& what) {
  if (!client || !client->IsConnected()) return false;
  m_query.awaited = kind;
  m_query.answered = false;
  long long deadline = g_pClock->NowMs() + kReplyDeadlineMs;
  for (;;) {
    client->Poll();
    if (m_query.answered) break;
    m_pOwner->ForwardOutput();
    // The end of the connection brings no reply.
    if (!client->IsConnected()) break;
    if (m_pOwner->Ending()) {
      // Given up for the session's end; the reply may still come, as after
      // a missed deadline.
      m_replyOwed[kind] = true;
      break;
    }
    if (g_pClock->NowMs() >= deadline) {
      // The reply may still come, ahead of the next query's.
      m_replyOwed[kind] = true;
      m_pOwner->Tell("no reply to " + what + " within " + std::to_string(kReplyDeadlineMs) + " ms");
      break;
    }
    // The reply, or anything else that comes first, ends the wait at once.
    m_pOwner->AwaitArrival(deadline);
  }
  m_query.awaited = QUERY_NONE;
  // Replies keep the order of their queries: a reply owed to an earlier
  // query of another kind has come before this one (and was dropped), so
  // the next query of that kind needs nothing sent ahead of it.
  if (m_query.answered) {
    for (int other = 0; other < QUERY_KINDS; ++other)
      if (other != kind) m_replyOwed[other] = false;
  }
  return m_query.answered;
}

bool InterpreterExchange::Answers(QueryKind kind) {
  if (m_query.awaited == kind && !m_query.answered) {
    m_query.answered = true;
    return true;
  }
  // While a query waits for its answer, a reply of the other kind may be
  // one owed to an earlier query; its wait drops it. Any other reply came
  // when no query awaited it: the link may be out of step, unless a reply
  // of its kind is owed (then it is that one, as likely as not).
  if ((m_query.awaited == QUERY_NONE || m_query.answered) && !m_replyOwed[kind]) ++m_strayReplies;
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
  for (bool& owed : m_replyOwed) owed = false;
  m_strayReplies = 0;
}
