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
