#include "DebugSession.h"

#include <algorithm>

#include "Clock.h"
#include "DapEvents.h"
#include "DebugDeadlines.h"
#include "EventWait.h"
#include "OVDebugClient.h"

DebugSession g_DebugSession;

DebugSessionState::DebugSessionState(DebugSession* owner)
    : m_debug(owner), m_pGetClient(GetDebugClient) {}

DebugSession::DebugSession() : DebugSessionState(this) {}

void DebugSession::SetBreakpoints(const Source& source,
                                  const std::vector<Breakpoint>& breakpoints) {
  m_sources[source.path] = source;
  m_breakpoints[source.path] = breakpoints;
  if (!m_pClient) return;
  m_pClient->ClearBreakpoints(source.path.c_str());
  for (const Breakpoint& breakpoint : breakpoints)
    m_pClient->AddBreakpoint(source.path.c_str(), breakpoint.line);
}

void DebugSession::ConfigurationDone() {
  // A script resumed a second time would run past a stop the editor has
  // not seen yet.
  if (!m_configurationOpen) return;
  m_configurationOpen = false;
  if (m_pClient) m_pClient->Continue();
}

void DebugSession::Next(int) {
  if (m_pClient) m_pClient->Next();
}

void DebugSession::StepIn(int) {
  if (m_pClient) m_pClient->StepIn();
}

void DebugSession::StepOut(int) {
  if (m_pClient) m_pClient->StepOut();
}

void DebugSession::Continue() {
  if (m_pClient) m_pClient->Continue();
}

void DebugSession::GetThreads(std::vector<Thread>& out) {
  if (m_debug.m_threadId == 0) return;
  Thread thread;
  thread.id = m_debug.m_threadId;
  thread.name = "thread" + std::to_string(m_debug.m_threadId);
  out.push_back(thread);
}

bool DebugSession::Ask(QueryKind kind, const std::string& what, const std::function<bool()>& send) {
  if (!m_pClient || !m_pClient->IsConnected()) return false;
  // What came before the query goes out answers nothing of it.
  m_pClient->Drain();
  if (m_strayReplies > 0) {
    // The interpreter has sent more replies than it was asked for, and
    // more may be on their way.
    Tell("dropped " + std::to_string(m_strayReplies) +
         (m_strayReplies == 1 ? " reply" : " replies") +
         " from the interpreter that no query awaited; the link is brought back in step before " +
         what);
    m_strayReplies = 0;
    if (!Resync(kind)) return false;
  } else if (m_replyOwed[kind] && !Resync(kind)) {
    return false;
  }
  // A stop meanwhile has freed what a fetch was for.
  if (m_debug.m_query.overtaken) return false;
  // A query that did not go out is not waited for: its reply would never
  // come.
  if (!send()) return false;
  return WaitReply(kind, what);
}

bool DebugSession::Resync(QueryKind kind) {
  // Of the two kinds, the stack query is the one asked without a script's
  // expression; an evaluation of nothing brings the stack kind in step.
  PendingQuery& query = m_debug.m_query;
  query.keep = false;
  bool answered = kind == QUERY_VALUE
                      ? m_pClient->GetStack() && WaitReply(QUERY_STACK, "the stack query")
                      : m_pClient->Evaluate("", 0, true) && WaitReply(QUERY_VALUE, "evaluate \"\"");
  query.keep = true;
  if (answered) m_replyOwed[kind] = false;
  return answered;
}

bool DebugSession::WaitReply(QueryKind kind, const std::string& what) {
  if (!m_pClient || !m_pClient->IsConnected()) return false;
  PendingQuery& query = m_debug.m_query;
  query.awaited = kind;
  query.answered = false;
  long long deadline = g_pClock->NowMs() + kReplyDeadlineMs;
  for (;;) {
    m_pClient->Poll();
    if (query.answered) break;
    m_process.DrainOutput(false);
    // The end of the connection brings no reply.
    if (!m_pClient->IsConnected()) break;
    if (g_pClock->NowMs() >= deadline) {
      // The reply may still come, ahead of the next query's.
      m_replyOwed[kind] = true;
      Tell("no reply to " + what + " within " + std::to_string(kReplyDeadlineMs) + " ms");
      break;
    }
    // The reply, or anything else that comes first, ends the wait at once.
    AwaitArrival(deadline);
  }
  query.awaited = QUERY_NONE;
  // Replies keep the order of their queries: a reply owed to an earlier
  // query of another kind has come before this one (and was dropped), so
  // the next query of that kind needs nothing sent ahead of it.
  if (query.answered) {
    for (int other = 0; other < QUERY_KINDS; ++other)
      if (other != kind) m_replyOwed[other] = false;
  }
  return query.answered;
}

void DebugSession::OnStrayReply(QueryKind kind) {
  if (!m_replyOwed[kind]) ++m_strayReplies;
}

void DebugSession::ClearStopState() {
  m_values.Clear();
  // The node a fetch would fill may have just been freed.
  PendingQuery& query = m_debug.m_query;
  query.into = nullptr;
  if (query.fetching) query.overtaken = true;
}

void DebugSession::Poll() {
  if (m_pClient) m_pClient->Poll();
  m_process.DrainOutput(false);
  ReapClosed();
}

int DebugSession::WatchedDescriptors(struct pollfd* fds, int room) {
  int link = m_pClient && m_pClient->IsConnected() ? m_pClient->Descriptor() : -1;
  int count = 0;
  for (int fd : {link, m_process.StdoutPipe(), m_process.StderrPipe()})
    if (fd >= 0 && count < room) fds[count++] = {fd, POLLIN, 0};
  return count;
}

long long DebugSession::WakeDeadline() {
  long long now = g_pClock->NowMs();
  long long deadline = -1;
  auto nearer = [&deadline](long long at) { deadline = EarlierDeadline(deadline, at); };
  bool connected = m_pClient && m_pClient->IsConnected();
  if (m_disconnected && connected) nearer(m_disconnectDeadline);
  if (m_process.Reaping()) nearer(now + kReapCheckMs);
  if (connected && m_pClient->Descriptor() < 0) nearer(now + kLookAgainMs);
  return deadline;
}

void DebugSession::AwaitArrival(long long deadline) {
  struct pollfd fds[EventWait::kMaxDescriptors];
  int count = WatchedDescriptors(fds, EventWait::kMaxDescriptors);
  PollUntil(fds, count, EarlierDeadline(deadline, WakeDeadline()));
}

void DebugSession::SendStoppedEvent() {
  ClearStopState();
  StoppedEvent event;
  event.reason = "breakpoint";
  event.description = "thread" + std::to_string(m_debug.m_threadId);
  event.threadId = m_debug.m_threadId;
  event.preserveFocusHint = false;
  event.text = event.description;
  event.allThreadsStopped = true;
  event.Send();
}

void DebugSession::OnClose() {
  // A next connection owes nothing.
  for (bool& owed : m_replyOwed) owed = false;
  m_strayReplies = 0;
  // The launch that makes the connection fails with it and says why; the
  // session stays as it was before that launch.
  if (m_handshaking) return;
  m_connectionClosed = true;
  // The interpreter closes its link as it ends: it is given a little time
  // to end, so that its output is complete and no zombie stays behind.
  // The polls reap it; requests are answered meanwhile.
  if (m_process.AwaitEnd(g_pClock->NowMs() + kFrameDeadlineMs)) return;
  FinishClose();
}

void DebugSession::ReapClosed() {
  if (!m_process.Reaping() || !m_process.ReapAwaited()) return;
  FinishClose();
}

void DebugSession::FinishClose() {
  m_process.Forget();
  m_process.DrainOutput(true);
  TerminatedEvent().Send();
}

void DebugSession::EndInterpreter() {
  m_process.End();
  // A child whose link had closed was still awaited: what it wrote last and
  // its end reach the editor before the adapter goes.
  if (m_process.Reaping()) FinishClose();
  m_process.Forget();
}

void DebugSession::EndStartedInterpreter() {
  if (!m_process.IsChild()) m_process.Forget();
  EndInterpreter();
}

void DebugSession::Disconnect() {
  // Before any connection there is no session to end: the editor may still
  // launch.
  if (!m_connectionClosed && !(m_pClient && m_pClient->IsConnected())) return;
  m_disconnected = true;
  m_disconnectDeadline = g_pClock->NowMs() + kDisconnectDeadlineMs;
}

bool DebugSession::SessionOver() {
  if (!m_disconnected) return false;
  // An interpreter that the kill did not reach (one in the editor's
  // terminal, whose process is the shell's) does not keep the adapter.
  return !(m_pClient && m_pClient->IsConnected()) || g_pClock->NowMs() >= m_disconnectDeadline;
}

void DebugSession::Tell(const std::string& what) {
  OutputEvent event;
  event.category = "stderr";
  event.output = "ovdebug: " + what + "\n";
  event.Send();
}
