// Stand-ins for the session's seams (the process host, the client, from
// StubClient.h, and the clock), the session's fields saved and restored
// around a test, and the adapter's output cut into message bodies.
#pragma once

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "AdapterOutput.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "FakeClock.h"
#include "Frame.h"
#include "StoredValue.h"
#include "StubClient.h"

// Starts nothing: records what it was asked and answers `pid` (with errno
// `startError` when that is not positive).
class StubHost : public IProcessHost {
 public:
  int Start(const char* path, const std::vector<std::string>& args,
            Platform::StartupInfo* info) override {
    starts.push_back(args);
    starts.back().insert(starts.back().begin(), path);
    if (onStart) onStart();
    stdinGiven = info && info->stdIn >= 0;
    if (pid <= 0) errno = startError;
    return pid;
  }
  bool Kill(int p) override {
    kills.push_back(p);
    return true;
  }
  bool Reap(int, bool, int* status) override {
    if (reapable && status) *status = endStatus;
    return reapable;
  }
  bool ReapEnded(int, int* status) override {
    *status = endStatus;
    return reapable;
  }
  std::string ScriptProblem(const std::string&) override { return scriptProblem; }
  int pid = 4242;
  int startError = 0;
  // How the started process ended (as waitpid gives it) when it is reaped;
  // -1: it was not reaped here.
  int endStatus = 0;
  // Each start's path and arguments.
  std::vector<std::vector<std::string>> starts;
  // Called at each start, after it is recorded.
  std::function<void()> onStart;
  std::vector<int> kills;
  bool stdinGiven = false;
  bool reapable = true;
  // What is wrong with every script: "" (none) unless a test says.
  std::string scriptProblem;
};

extern StubClient* g_pStubClient;
inline IDebugClient* GetStubClient(IDebug*) { return g_pStubClient; }

// The session's fields that these tests touch, restored at the end, with the
// adapter's output captured meanwhile. The session runs on a fake clock: its
// pauses and the deadlines that nothing meets pass at once.
class SessionScope : public AdapterOutput {
 public:
  SessionScope() : m_saved(Save()) {
    SessionProcess().SetHost(&host);
    g_pStubClient = &client;
    UseClientSource(GetStubClient);
    g_DebugSession.SetInstallPath("/opt/ov/");
    RestartSeq();
    SwapListenerStop(m_listener);
    SwapFrameIds(m_frameIds);
    SwapStanding(m_standing);
    SwapBreakpoints(m_breakpoints);
  }
  ~SessionScope() {
    g_DebugSession.SetDebugPort(m_saved.port);
    g_DebugSession.SetProgram(m_saved.program);
    g_DebugSession.SetLinesStartAt1(m_saved.linesStartAt1);
    g_DebugSession.SetColumnsStartAt1(m_saved.columnsStartAt1);
    g_DebugSession.SetPathFormatUri(m_saved.pathFormatUri);
    g_DebugSession.SetRunInTerminal(m_saved.runInTerminal);
    UseClient(m_saved.client);
    // What an ended interpreter's session leaves: no child awaited, no
    // character waiting for its rest.
    SessionProcess() = m_saved.process;
    OweNoReplies();
    SwapListenerStop(m_listener);
    FreeStoredValue(m_listener.query.value);
    SwapStanding(m_standing);
    SwapBreakpoints(m_breakpoints);
    SwapFrameIds(m_frameIds);
    UseClientSource(m_saved.getClient);
    g_pStubClient = nullptr;
  }

  // The bodies of the messages written since the last call.
  std::vector<std::string> Messages() {
    std::vector<std::string> bodies;
    EXPECT_TRUE(FrameBodies(Take(), bodies)) << "output that is not whole frames";
    return bodies;
  }

  StubHost host;
  StubClient client;
  FakeClock clock;

 private:
  struct Saved {
    int port;
    std::string program;
    bool linesStartAt1, columnsStartAt1, pathFormatUri, runInTerminal;
    IDebugClient* client;
    InterpreterProcess process;
    IDebugClient* (*getClient)(IDebug*);
  };
  static Saved Save() {
    DebugSessionState& s = SessionState();
    return {s.m_debugPort,       s.m_program,       s.m_linesStartAt1,
            s.m_columnsStartAt1, s.m_pathFormatUri, g_DebugSession.RunInTerminal(),
            s.m_pClient,         SessionProcess(),  s.m_pGetClient};
  }
  Saved m_saved;
  // The listener's stop, the frame ids, the standing and the breakpoints,
  // set aside: a test starts with none.
  ListenerStop m_listener;
  FrameIdState m_frameIds;
  ConnectionStanding m_standing;
  RememberedBreakpoints m_breakpoints;
};
