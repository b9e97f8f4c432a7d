#include "OVDebug.h"

#include <cstdarg>

#include "DebugSession.h"
#include "DebugValue.h"
#include "Log.h"
#include "StoredValue.h"

OVDebug::OVDebug(DebugSession* owner)
    : m_pOwner(owner), m_stopN(0), m_threadId(0), m_pValue(nullptr), m_pMergeTarget(nullptr) {}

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

bool OVDebug::DropOwedReply() {
  if (m_pOwner->m_owedReplies <= 0) return false;
  --m_pOwner->m_owedReplies;
  return true;
}

void OVDebug::OnNoValue() {
  if (DropOwedReply()) return;
  // A copy that was never taken is freed, not lost.
  FreeStoredValue(m_pValue);
  m_pValue = nullptr;
  m_pMergeTarget = nullptr;
  m_pOwner->m_waiting = false;
}

void OVDebug::OnValue(DebugValue* value) {
  if (DropOwedReply()) return;
  // A value that nobody waits for has nobody to take it.
  if (!m_pOwner->m_waiting) return;
  if (m_pMergeTarget) {
    MergeDebugValue(value, m_pMergeTarget);
  } else {
    // An earlier copy that was never taken is freed, not lost.
    FreeStoredValue(m_pValue);
    m_pValue = CopyDebugValue(value);
  }
  m_pOwner->m_waiting = false;
}

void OVDebug::OnStack(IDebugStack* stack) {
  if (DropOwedReply()) return;
  if (!m_pOwner->m_waiting) return;
  m_frames.Append(stack);
  m_pOwner->m_waiting = false;
}

void OVDebug::OnClose() {
  if (g_pLog) g_pLog->Info("onclose!!!!!!!!!!!!!!!!");
  m_pOwner->OnClose();
}

void OVDebug::OnLog(const char* format, ...) {
  if (!g_pLog) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_pLog->Info("%s", line);
}
