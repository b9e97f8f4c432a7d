// SIGTERM, SIGHUP and SIGINT to the adapter: the handler kills the
// interpreter the adapter started at once, and the worker then ends the
// session as "disconnect" does, between two messages; a process of the
// editor's terminal is left to the editor.
#include "EndSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EventWait.h"
#include "FakeClock.h"
#include "OVDebugThread.h"
#include "SessionStubs.h"

namespace {

// The three signals handled for the life of the object, as the adapter
// handles them; the dispositions they had come back afterwards.
class CaughtSignals {
 public:
  CaughtSignals() { CatchEndSignals(); }
  ~CaughtSignals() { RestoreEndSignals(); }
};

TEST(EndSignals, TheHandlerKillsTheStartedInterpreterAndKeepsTheFirstSignal) {
  CaughtSignals caught;
  IProcessHost* host = SystemProcessHost();
  int pid = host->Start("/bin/sleep", {"30"}, nullptr);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ReceivedEndSignal(), 0);
  raise(SIGHUP);
  EXPECT_EQ(ReceivedEndSignal(), SIGHUP);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 500 && !(ended = host->ReapEnded(pid, &status)); ++i) usleep(10000);
  ASSERT_TRUE(ended) << "the interpreter runs on";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // Reaped: its id is free for another process and is not signalled again.
  raise(SIGTERM);
  EXPECT_EQ(ReceivedEndSignal(), SIGHUP);
}

TEST(EndSignals, ASignalWakesTheWorkersWait) {
  FakeClock clock;
  EventWait wait;
  {
    CaughtSignals caught;
    SetEndSignalWake(wait.WakeDescriptor());
    raise(SIGTERM);
    long long start = clock.NowMs();
    EXPECT_EQ(wait.Wait(nullptr, 0, start + 60000), EventWait::kWoken);
    EXPECT_EQ(clock.NowMs(), start);
  }
  // Restored: a later signal writes nowhere.
  EXPECT_EQ(wait.Wait(nullptr, 0, clock.NowMs() + 100), 0);
}

int g_endStatus = -1;
void RecordEnd(int status) { g_endStatus = status; }

TEST(EndSignals, TheWorkerEndsOnlyTheInterpreterItStartedThenTheProcess) {
  struct Case {
    const char* name;
    int signal;
    bool startedHere;  // else a process named by the editor's terminal
  };
  const Case cases[] = {
      {"SIGTERM, started here", SIGTERM, true},  {"SIGHUP, started here", SIGHUP, true},
      {"SIGINT, started here", SIGINT, true},    {"SIGTERM, the terminal's", SIGTERM, false},
      {"SIGINT, the terminal's", SIGINT, false},
  };
  Restore<void (*)(int)> end(OVDebugThread::s_pEndProcess);
  OVDebugThread::s_pEndProcess = RecordEnd;
  for (const Case& c : cases) {
    SessionScope session;
    g_DebugSession.SetDebugPort(4711);
    g_DebugSession.SetProgram("");
    g_DebugSession.SetRunInTerminal(false);
    NoInterpreter();
    UseClient(nullptr);
    OVDebugThread worker;
    worker.InitHandleMap();
    worker.DispatchText(
        R"({"seq":1,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
    ASSERT_TRUE(session.client.connected) << c.name;
    if (!c.startedHere) {
      SessionProcess().Adopt(777, false);
    }
    g_endStatus = -1;
    {
      CaughtSignals caught;
      // Nothing before the worker's turn.
      raise(c.signal);
      EXPECT_EQ(g_endStatus, -1) << c.name;
      worker.OnWake();
    }
    EXPECT_EQ(g_endStatus, 128 + c.signal) << c.name;
    EXPECT_EQ(session.host.kills, c.startedHere ? std::vector<int>{4242} : std::vector<int>{})
        << c.name;
    EXPECT_EQ(SessionProcess().Pid(), 0) << c.name;
    // Whole messages only: the launch's answer and "initialized".
    EXPECT_EQ(session.Messages().size(), 2u) << c.name;
    session.client.connected = false;
    g_DebugSession.OnClose();
  }
}

}  // namespace
