// The debug session's state opened to tests, fuzz targets and benchmarks,
// which set it up, replace its seams and inspect it; the adapter itself
// reaches it only through the session's operations.
#pragma once

#include "DebugSession.h"

struct DebugSessionPeer {
  static DebugSessionState& State(DebugSession& session) { return session; }
};

// The state of the one session, g_DebugSession.
inline DebugSessionState& SessionState() { return DebugSessionPeer::State(g_DebugSession); }

// The one session's interpreter process.
inline InterpreterProcess& SessionProcess() { return SessionState().m_process; }

// No interpreter is known and no start through the editor's terminal awaits
// its answer.
inline void NoInterpreter() {
  SessionProcess().TakeTerminalAnswer(0);
  SessionProcess().Adopt(0, false);
}

// The one session's values of the current stop.
inline ValueStore& SessionValues() { return SessionState().m_values; }

// Test seams: the messages written from now on are numbered from 1 again;
// the session's connection is `client` (null: none); new connections come
// from `getClient`.
inline void RestartSeq() { SessionState().m_seq = 1; }
inline void UseClient(IDebugClient* client) { SessionState().m_pClient = client; }
inline void UseClientSource(IDebugClient* (*getClient)(IDebug* listener)) {
  SessionState().m_pGetClient = getClient;
}
