#include "DebugSession.h"

#include <algorithm>

#include "Clock.h"
#include "DapEvents.h"
#include "DebugDeadlines.h"
#include "EventWait.h"
#include "OVDebugClient.h"
#include "SessionEnd.h"

DebugSession g_DebugSession;

DebugSessionState::DebugSessionState(LinkOwner* owner)
    : m_exchange(owner), m_debug(owner, &m_exchange), m_pGetClient(GetDebugClient) {}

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

void DebugSession::Next(int /*threadId: not sent*/) {
  if (m_pClient) m_pClient->Next();
}

void DebugSession::StepIn(int /*threadId: not sent*/) {
  if (m_pClient) m_pClient->StepIn();
}

void DebugSession::StepOut(int /*threadId: not sent*/) {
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

void DebugSession::ClearStopState() {
  m_values.Clear();
  // The node a fetch would fill may have just been freed.
  PendingQuery& query = m_exchange.Query();
  query.into = nullptr;
  if (query.fetching) query.overtaken = true;
}

void DebugSession::Poll() {
  if (m_pClient) m_pClient->Poll();
  m_process.DrainOutput(false);
  ReapClosed();
}

int DebugSession::WatchedDescriptors(struct pollfd* fds, int room) {
  int link = Connected() ? m_pClient->Descriptor() : -1;
  int count = 0;
  for (int fd : {link, m_process.StdoutPipe(), m_process.StderrPipe()})
    if (fd >= 0 && count < room) fds[count++] = {fd, POLLIN, 0};
  return count;
}

long long DebugSession::WakeDeadline() {
  long long now = g_pClock->NowMs();
  long long deadline = -1;
  auto nearer = [&deadline](long long at) { deadline = EarlierDeadline(deadline, at); };
  bool connected = Connected();
  if (m_disconnected && connected) nearer(m_disconnectDeadline);
  if (m_process.Reaping()) nearer(now + kReapCheckMs);
  if (connected && m_pClient->Descriptor() < 0) nearer(now + kLookAgainMs);
  return deadline;
}

void DebugSession::AwaitArrival(long long deadline) {
  struct pollfd fds[EventWait::kMaxDescriptors];
  int count = WatchedDescriptors(fds, EventWait::kMaxDescriptors);
  // The session's end, when it begins, ends the wait as well.
  PollUntilEnding(fds, count, EarlierDeadline(deadline, WakeDeadline()));
}

bool DebugSession::Ending() { return SessionEnding(); }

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
  m_exchange.Forget();
  // The launch that makes the connection fails with it and says why; the
  // session stays as it was before that launch.
  if (m_handshaking) return;
  m_connectionClosed = true;
  // The interpreter closes its link as it ends: it is given a little time
  // to end, so that its output is complete and no zombie stays behind.
  // The polls reap it; requests are answered meanwhile.
  if (m_process.AwaitEnd(g_pClock->NowMs() + kFrameDeadlineMs)) return;
  FinishClose(true);
}

void DebugSession::ReapClosed() {
  if (!m_process.Reaping() || !m_process.ReapAwaited()) return;
  FinishClose(true);
}

void DebugSession::FinishClose(bool sayEnd) {
  // An end that the session brought about itself is no news to the user;
  // one that the interpreter came to by itself may be all the user learns
  // of a crash.
  std::string end = sayEnd && !m_disconnected && !Ending() ? InterpreterEnd() : "";
  m_process.Forget();
  m_process.DrainOutput(true);
  if (!end.empty()) Tell(end);
  TerminatedEvent().Send();
}

std::string DebugSession::InterpreterEnd() const {
  // Either side may have closed the link (the adapter does, after a reply
  // it refuses, and says so then).
  const std::string closed = "the link to the interpreter closed";
  if (m_process.KilledAtDeadline())
    return closed + ", and the interpreter had not ended " +
           std::to_string(kFrameDeadlineMs / 1000) + " s later: it was killed";
  int status = m_process.ClosedEndStatus();
  // A process that the editor's terminal started is not the adapter's to
  // reap: how it ended shows there.
  if (status < 0) return closed;
  return "the interpreter " + EndOfProcess(status);
}

void DebugSession::EndInterpreter() {
  m_process.End();
  // A child whose link had closed was still awaited: what it wrote last and
  // its end reach the editor before the adapter goes.
  if (m_process.Reaping()) FinishClose(false);
  m_process.Forget();
}

void DebugSession::EndStartedInterpreter() {
  if (!m_process.IsChild()) m_process.Forget();
  EndInterpreter();
}

void DebugSession::Disconnect() {
  // Before any connection there is no session to end: the editor may still
  // launch.
  if (!m_connectionClosed && !Connected()) return;
  m_disconnected = true;
  m_disconnectDeadline = g_pClock->NowMs() + kDisconnectDeadlineMs;
  // No kill reached it: closing the link is all the end there is, and the
  // close sends "terminated".
  if (Connected() && m_process.Pid() <= 0) m_pClient->Close();
}

bool DebugSession::SessionOver() {
  if (!m_disconnected) return false;
  // An interpreter that the kill did not reach (one in the editor's
  // terminal, whose process is the shell's) does not keep the adapter.
  return !Connected() || g_pClock->NowMs() >= m_disconnectDeadline;
}

void DebugSession::Tell(const std::string& what) {
  OutputEvent event;
  event.category = "stderr";
  event.output = "ovdebug: " + what + "\n";
  event.Send();
}
