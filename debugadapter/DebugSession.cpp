#include "DebugSession.h"

#include "Clock.h"
#include "DapEvents.h"
#include "DebugDeadlines.h"
#include "OVDebugClient.h"
#include "StoredValue.h"

DebugSession g_DebugSession;

DebugSessionState::DebugSessionState(DebugSession* owner)
    : m_debug(owner), m_pHost(SystemProcessHost()), m_pGetClient(GetDebugClient) {}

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

bool DebugSession::WaitReply() {
  m_fetchOvertaken = false;
  if (!m_pClient || !m_pClient->IsConnected()) return false;
  m_waiting = true;
  long long deadline = g_pClock->NowMs() + kReplyDeadlineMs;
  for (;;) {
    m_pClient->Poll();
    // The end of the connection clears the flag too, and brings no reply.
    if (!m_waiting) return m_pClient->IsConnected();
    DrainOutput(false);
    if (!m_pClient->IsConnected()) break;
    if (g_pClock->NowMs() >= deadline) {
      // The reply is still owed: when it comes, it answers nobody.
      ++m_owedReplies;
      break;
    }
    g_pClock->Sleep(10);
  }
  m_waiting = false;
  return false;
}

void DebugSession::ClearStopState() {
  for (auto& entry : m_evaluateCache) FreeStoredValue(entry.second.tree);
  m_evaluateCache.clear();
  m_variables.clear();
  // The node a fetch would fill may have just been freed.
  m_debug.m_pMergeTarget = nullptr;
  if (m_waiting) m_fetchOvertaken = true;
}

void DebugSession::Poll() {
  if (m_pClient) m_pClient->Poll();
  DrainOutput(false);
  ReapClosed();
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
  m_waiting = false;
  m_owedReplies = 0;
  // The launch that makes the connection fails with it and says why; the
  // session stays as it was before that launch.
  if (m_handshaking) return;
  m_connectionClosed = true;
  if (m_pid > 0 && m_pidIsChild && !m_pHost->Reap(m_pid, false)) {
    // The interpreter closes its link as it ends: it is given a little time
    // to end, so that its output is complete and no zombie stays behind.
    // The polls reap it; requests are answered meanwhile.
    m_reapPending = true;
    m_reapDeadline = g_pClock->NowMs() + kFrameDeadlineMs;
    return;
  }
  FinishClose();
}

void DebugSession::ReapClosed() {
  if (!m_reapPending) return;
  if (!m_pHost->Reap(m_pid, false)) {
    if (g_pClock->NowMs() < m_reapDeadline) return;
    m_pHost->Kill(m_pid);
    m_pHost->Reap(m_pid, true);
  }
  FinishClose();
}

void DebugSession::FinishClose() {
  m_reapPending = false;
  // A reaped id may soon name another process: it is forgotten.
  m_pid = 0;
  m_pidIsChild = false;
  DrainOutput(true);
  TerminatedEvent().Send();
}

void DebugSession::EndInterpreter() {
  if (m_pid > 0) {
    m_pHost->Kill(m_pid);
    if (m_pidIsChild) m_pHost->Reap(m_pid, true);
  }
  // A child whose link had closed was still awaited: what it wrote last and
  // its end reach the editor before the adapter goes.
  if (m_reapPending) FinishClose();
  m_pid = 0;
  m_pidIsChild = false;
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
