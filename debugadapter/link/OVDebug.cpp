/*
 * Passes what the client has decoded on to two receivers: replies go to the exchange, which
 * matches them with queries, while handshake, stop, refusal and close events go to the session's
 * owner. Log text ends here, in the global log when there is one.
 */
#include "OVDebug.h"

#include <cstdarg>
#include <cstdio>

#include "Log.h"

OVDebug::OVDebug(LinkOwner* owner, InterpreterExchange* exchange)
    : m_pOwner(owner), m_pExchange(exchange), m_stopLine(0), m_threadId(0) {}

void OVDebug::OnNotReady() { m_pOwner->OnNotReady(); }

void OVDebug::OnReady(const char*) { m_pOwner->OnReady(); }

void OVDebug::OnStopped(const char* reason, const char* function, const char* file, int line,
                        int threadId) {
  m_stopReason = reason ? reason : "";
  m_stopFunction = function ? function : "";
  m_stopFile = file ? file : "";
  m_stopLine = line;
  m_threadId = threadId;
  // A stop inside a wait is announced at once; the wait goes on.
  m_pOwner->OnStop();
}

void OVDebug::OnNoValue() { m_pExchange->OnNoValue(); }

void OVDebug::OnValue(DebugValue* value) { m_pExchange->OnValue(value); }

void OVDebug::OnStack(IDebugStack* stack) { m_pExchange->OnStack(stack); }

void OVDebug::OnClose() {
  if (g_pLog) g_pLog->Info("the interpreter's connection has closed");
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
  // Text past 1023 characters has been cut by now. The finished line goes through "%s" so that a
  // percent sign in it is not read as a format.
  g_pLog->Info("%s", line);
}
