// The debug session's state opened to tests, fuzz targets and benchmarks,
// which set it up, replace its seams and inspect it; the adapter itself
// reaches it only through the session's operations.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DapMessage.h"
#include "DebugSession.h"

struct DebugSessionPeer {
  static DebugSessionState& State(DebugSession& session) { return session; }
  static int FreePort() { return DebugSession::GetFreePort(); }
  static bool Ask(QueryKind kind, const std::string& what, const std::function<bool()>& send) {
    return g_DebugSession.Ask(kind, what, send);
  }
  static void ClearStopState() { g_DebugSession.ClearStopState(); }
  // The exchange's replies owed, its count of the stray ones, and whether
  // its link is in step.
  static OwedReplies& Owed(InterpreterExchange& exchange) { return exchange.m_owed; }
  static long long& StrayReplies(InterpreterExchange& exchange) { return exchange.m_strayReplies; }
  static bool& InStep(InterpreterExchange& exchange) { return exchange.m_inStep; }
};

// The state of the one session, g_DebugSession.
inline DebugSessionState& SessionState() { return DebugSessionPeer::State(g_DebugSession); }

// A free TCP port on the loopback address, or 0.
inline int FreePort() { return DebugSessionPeer::FreePort(); }
// The one session's query of `kind` sent with `send`, and its wait for the
// reply, as a request that needs the interpreter's answer asks it.
inline bool AskSession(QueryKind kind, const std::string& what, const std::function<bool()>& send) {
  return DebugSessionPeer::Ask(kind, what, send);
}
// The values of the current stop freed, as a new stop frees them.
inline void ClearStopState() { DebugSessionPeer::ClearStopState(); }

// The one session's interpreter process.
inline InterpreterProcess& SessionProcess() { return SessionState().m_process; }

// No interpreter is known and no start through the editor's terminal awaits
// its answer.
inline void NoInterpreter() {
  SessionProcess().TakeTerminalAnswer(0);
  SessionProcess().Adopt(0, false);
}

// The one session's listener, as the interpreter's client sees it: what a
// test hands it arrives as if read from the connection.
inline IDebug& SessionListener() { return SessionState().m_debug; }
// The one session's exchange with the interpreter.
inline InterpreterExchange& SessionExchange() { return SessionState().m_exchange; }

// No stop has come yet: the listener knows no thread.
inline void NoStopYet() { SessionState().m_debug.m_threadId = 0; }
// The line of the last stop.
inline int LastStopLine() { return SessionState().m_debug.m_stopLine; }
// The listener forgets the frames it has received.
inline void ForgetReceivedFrames() { SessionExchange().Frames().clear(); }
// The query out, if any, as the exchange holds it.
inline const PendingQuery& SessionQuery() { return SessionExchange().Query(); }
// The copy of a value answer, taken from the exchange: the caller owns it
// (null: none came).
inline StoredValue* TakeQueryValue() {
  StoredValue* value = SessionExchange().Query().value;
  SessionExchange().Query().value = nullptr;
  return value;
}

// What the listener and the exchange hold of the stops: the thread of the
// last, the query out and the frames received; none of them at first.
struct ListenerStop {
  int threadId = 0;
  PendingQuery query;
  ReceivedFrames frames;
};
// Exchanges what the listener and the exchange hold with `other`: a test
// sets the session's aside and puts it back.
inline void SwapListenerStop(ListenerStop& other) {
  std::swap(SessionState().m_debug.m_threadId, other.threadId);
  std::swap(SessionExchange().Query(), other.query);
  SessionExchange().Frames().swap(other.frames);
}

// The frame ids given out and the next one; none given out at first.
struct FrameIdState {
  FrameIds ids;
  int next = 1;
};
// Exchanges the session's frame ids with `other`.
inline void SwapFrameIds(FrameIdState& other) {
  SessionState().m_frames.swap(other.ids);
  std::swap(SessionState().m_nextFrameId, other.next);
}

// The frame ids the stack traces have given out, and the next one.
inline const FrameIds& SessionFrameIds() { return SessionState().m_frames; }
inline int NextFrameId() { return SessionState().m_nextFrameId; }
// No frame id given out: the next is 1.
inline void RestartFrameIds() {
  SessionState().m_frames.clear();
  SessionState().m_nextFrameId = 1;
}
// Gives out ids to `count` frames, as a stack trace does: the first id.
inline int GiveFrameIds(int count) {
  int first = SessionState().m_nextFrameId;
  SessionState().m_frames.Add(first, count);
  SessionState().m_nextFrameId += count;
  return first;
}

// The replies the session's link still owes; whether one of `kind` is owed
// (its query missed it); how many replies came that no query awaited;
// whether the link is in step; the session owing none and having seen none.
inline const OwedReplies& RepliesOwed() { return DebugSessionPeer::Owed(SessionExchange()); }
inline bool ReplyOwed(QueryKind kind) { return RepliesOwed().Owes(kind); }
inline long long StrayReplies() { return DebugSessionPeer::StrayReplies(SessionExchange()); }
inline bool LinkInStep() { return DebugSessionPeer::InStep(SessionExchange()); }
inline void OweNoReplies() { SessionExchange().Forget(); }
// As a query of `kind` that missed its deadline leaves it: its reply owed,
// the link out of step.
inline void OweReply(QueryKind kind) {
  DebugSessionPeer::Owed(SessionExchange()).Sent(kind);
  DebugSessionPeer::Owed(SessionExchange()).GiveUp();
  DebugSessionPeer::InStep(SessionExchange()) = false;
}

// The breakpoints remembered per file and the files' sources; none at
// first.
struct RememberedBreakpoints {
  std::map<std::string, Source> sources;
  std::map<std::string, std::vector<Breakpoint>> breakpoints;
};
// Exchanges the session's breakpoints with `other`.
inline void SwapBreakpoints(RememberedBreakpoints& other) {
  SessionState().m_sources.swap(other.sources);
  SessionState().m_breakpoints.swap(other.breakpoints);
}
inline void ForgetBreakpoints() {
  RememberedBreakpoints none;
  SwapBreakpoints(none);
}
inline const std::map<std::string, std::vector<Breakpoint>>& SessionBreakpoints() {
  return SessionState().m_breakpoints;
}
inline const std::map<std::string, Source>& SessionSources() { return SessionState().m_sources; }

// Where the session stands with its connection: ready, its configuration
// open, a connection closed, "disconnect" come; none at first.
struct ConnectionStanding {
  bool ready = false;
  bool configurationOpen = false;
  bool connectionClosed = false;
  bool disconnected = false;
};
// Exchanges the session's standing with `other`.
inline void SwapStanding(ConnectionStanding& other) {
  DebugSessionState& s = SessionState();
  std::swap(s.m_ready, other.ready);
  std::swap(s.m_configurationOpen, other.configurationOpen);
  std::swap(s.m_connectionClosed, other.connectionClosed);
  std::swap(s.m_disconnected, other.disconnected);
}
inline bool SessionReady() { return SessionState().m_ready; }
// As a launch leaves it (open: the script may be let run once) or as the
// first request that ends the configuration does.
inline void SetConfigurationOpen(bool open) { SessionState().m_configurationOpen = open; }
// As in a fresh adapter: no connection has closed, no "disconnect" came.
inline void NoConnectionEnded() {
  SessionState().m_connectionClosed = false;
  SessionState().m_disconnected = false;
}

// The home folder as read, and why the last start of the interpreter
// failed (empty: it did not).
inline const std::string& SessionInstallPath() { return SessionState().m_installPath; }
inline const std::string& LaunchError() { return SessionState().m_launchError; }

// The one session's values of the current stop.
inline ValueStore& SessionValues() { return SessionState().m_values; }

// Test seams: the messages written from now on are numbered from 1 again;
// the session's connection is `client` (null: none); new connections come
// from `getClient`.
inline void RestartSeq() { g_nextMessageSeq = 1; }
inline void UseClient(IDebugClient* client) { SessionState().m_pClient = client; }
inline void UseClientSource(IDebugClient* (*getClient)(IDebug* listener)) {
  SessionState().m_pGetClient = getClient;
}
