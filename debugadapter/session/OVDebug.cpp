#include "OVDebug.h"

#include <cstdarg>

#include "DebugSession.h"
#include "DebugValue.h"
#include "Log.h"
#include "StoredValue.h"

OVDebug::OVDebug(DebugSession* owner) : m_pOwner(owner), m_stopN(0), m_threadId(0) {}

void OVDebug::OnNotReady() { m_pOwner->OnNotReady(); }

void OVDebug::OnReady(const char*) { m_pOwner->OnReady(); }

void OVDebug::OnStopped(const char* a, const char* b, const char* c, int n, int threadId) {
  m_stopA = a ? a : "";
  m_stopB = b ? b : "";
  m_stopC = c ? c : "";
  m_stopN = n;
  m_threadId = threadId;
  // A stop inside a wait is announced at once; the wait goes on.
  m_pOwner->SendStoppedEvent();
}

bool OVDebug::Answers(QueryKind kind) {
  if (m_query.awaited == kind && !m_query.answered) {
    m_query.answered = true;
    return true;
  }
  // While a query waits for its answer, a reply of the other kind may be
  // one owed to an earlier query; its wait drops it. Any other reply came
  // when no query awaited it: the link may be out of step.
  if (m_query.awaited == QUERY_NONE || m_query.answered) m_pOwner->OnStrayReply(kind);
  return false;
}

void OVDebug::OnNoValue() { Answers(QUERY_VALUE); }

void OVDebug::OnValue(DebugValue* value) {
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

void OVDebug::OnStack(IDebugStack* stack) {
  if (!Answers(QUERY_STACK)) return;
  if (m_query.keep) m_frames.Append(stack);
}

void OVDebug::OnClose() {
  if (g_pLog) g_pLog->Info("onclose!!!!!!!!!!!!!!!!");
  m_pOwner->OnClose();
}

void OVDebug::OnRefused(const char* what) { m_pOwner->Tell(what); }

void OVDebug::OnLog(const char* format, ...) {
  if (!g_pLog) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_pLog->Info("%s", line);
}
