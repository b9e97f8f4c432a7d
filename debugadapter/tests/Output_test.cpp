// The interpreter's output on its way to the editor: each "output" event
// ends between characters, however the reads cut the text; a closed
// connection whose process lingers leaves the adapter answering requests;
// and how the process ended is said.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "DebugDeadlines.h"
#include "DebugSessionPeer.h"
#include "Frame.h"
#include "SessionEnd.h"
#include "SessionStubs.h"
#include "WaitUntil.h"
#include "WorkerMessages.h"

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

// The session's pipes, tails and pending reap, restored after the test.
class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = SessionProcess();
    SessionProcess().AttachOutput(-1, -1);
  }
  void TearDown() override {
    for (int fd : {SessionProcess().StdoutPipe(), SessionProcess().StderrPipe(), m_writer})
      if (fd >= 0) close(fd);
    SessionProcess() = m_saved;
  }

  // A fresh pipe as the adapter makes it, its read end the session's pipe
  // of `category`.
  void OpenPipe(const std::string& category) {
    int ends[2];
    ASSERT_TRUE(OpenOutputPipe(ends));
    InterpreterProcess& process = SessionProcess();
    if (category == "stdout")
      process.AttachOutput(ends[0], process.StderrPipe());
    else
      process.AttachOutput(process.StdoutPipe(), ends[0]);
    m_writer = ends[1];
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(m_writer, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  void CloseWriter() {
    close(m_writer);
    m_writer = -1;
  }
  // The "output" texts of the events written since the last call, each
  // with its category in front ("stdout:...").
  std::vector<std::string> Outputs() {
    std::vector<std::string> texts;
    for (const std::string& body : m_session.Messages()) {
      JsonRoot event = Json::CreateJson(body.c_str());
      JsonObject* b = event.m_pRoot ? event.m_pRoot->GetValue("body") : nullptr;
      std::string category, output;
      if (b && JsonText(b->GetValue("category"), category) &&
          JsonText(b->GetValue("output"), output))
        texts.push_back(category + ":" + output);
    }
    return texts;
  }

  SessionScope m_session;
  int m_writer = -1;
  InterpreterProcess m_saved;
};

TEST_F(OutputTest, EventsEndBetweenCharactersWhereverTheReadsCut) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;               // each read by its own poll
    std::vector<std::vector<std::string>> events;  // of each poll, then of the end
  } cases[] = {
      {"a character cut after its first byte",
       {"a\xE2", "\x82\xAC b"},
       {{"a"}, {"\xE2\x82\xAC b"}, {}}},
      {"one byte at a time", {"\xE2", "\x82", "\xAC"}, {{}, {}, {"\xE2\x82\xAC"}, {}}},
      {"a four-byte character in halves",
       {"\xF0\x9F", "\x98\x80!"},
       {{}, {"\xF0\x9F\x98\x80!"}, {}}},
      {"a start that the end of the stream cuts off", {"x\xE2\x82"}, {{"x"}, {kReplacement}}},
      {"only a start, then the end", {"\xF0\x9F\x98"}, {{}, {kReplacement}}},
      {"bytes no character holds go at once, as U+FFFD",
       {"a\xFF\xFE"
        "b\xC3(\x80\n"},
       {{"a" + kReplacement + kReplacement + "b" + kReplacement + "(" + kReplacement + "\n"}, {}}},
      {"a start broken by the next read", {"\xE2\x82", "A"}, {{}, {kReplacement + "A"}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* category : {"stdout", "stderr"}) {
      SCOPED_TRACE(category);
      OpenPipe(category);
      for (size_t i = 0; i <= c.writes.size(); ++i) {
        if (i < c.writes.size())
          Write(c.writes[i]);
        else
          CloseWriter();
        SessionProcess().DrainOutput(false);
        std::vector<std::string> expected;
        for (const std::string& text : c.events[i]) expected.push_back(category + (":" + text));
        EXPECT_EQ(Outputs(), expected) << "after write " << i;
      }
      EXPECT_EQ(SessionProcess().StdoutPipe(), -1);
      EXPECT_EQ(SessionProcess().StderrPipe(), -1);
    }
  }
}

TEST_F(OutputTest, ManyReadsOfCutCharactersGiveTheTextWhole) {
  // Reads of 16 KiB cut "€" (three bytes) inside characters again and
  // again; closing at once forwards what the pipe holds.
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "\xE2\x82\xAC";
  text += "\xE2\x82";
  OpenPipe("stdout");
  Write(text);
  SessionProcess().DrainOutput(true);
  std::vector<std::string> outputs = Outputs();
  std::string whole;
  for (const std::string& o : outputs) {
    ASSERT_EQ(o.compare(0, 7, "stdout:"), 0);
    ASSERT_EQ((o.size() - 7) % 3, 0u) << "an event ends inside a character";
    whole += o.substr(7);
  }
  EXPECT_GT(outputs.size(), 7u);
  EXPECT_EQ(whole, text.substr(0, text.size() - 2) + kReplacement);
  EXPECT_EQ(SessionProcess().StdoutPipe(), -1);
}

TEST_F(OutputTest, AWriterThatNeverStopsDoesNotHoldThePoll) {
  // The poll takes its share and returns, so that the requests behind it
  // are answered; the next polls go on where it stopped. The flood does not
  // hold back the other pipe.
  int err[2];
  ASSERT_TRUE(OpenOutputPipe(err));
  ASSERT_EQ(write(err[1], "err\n", 4), 4);
  close(err[1]);
  SessionProcess().AttachOutput(-1, err[0]);
  OpenPipe("stdout");
  std::atomic<bool> stop{false}, stopped{false};
  int writer = m_writer;
  std::thread child([writer, &stop, &stopped] {
    const std::string chunk(65536, 'x');
    while (!stop)
      if (write(writer, chunk.data(), chunk.size()) < 0) break;
    stopped = true;
  });
  struct pollfd readable = {SessionProcess().StdoutPipe(), POLLIN, 0};
  EXPECT_EQ(poll(&readable, 1, 10000), 1);
  SessionProcess().DrainOutput(false);
  size_t forwarded = 0;
  bool other = false;
  for (const std::string& o : Outputs()) {
    if (o == "stderr:err\n")
      other = true;
    else
      forwarded += o.size() - 7;
  }
  EXPECT_TRUE(other);
  EXPECT_GT(forwarded, 0u);
  EXPECT_LE(forwarded, (size_t)(8 << 20) + 65536);
  stop = true;
  // A write the writer is blocked in ends once the pipe has room.
  while (!stopped) SessionProcess().DrainOutput(false);
  child.join();
  Outputs();
}

TEST_F(OutputTest, AtTheEndAWriterLeftBehindDoesNotHoldTheAdapter) {
  // The interpreter has ended, but a process it started still holds the
  // pipe and never stops writing: the last drain takes its share and
  // closes the pipe.
  OpenPipe("stdout");
  // The writer learns of the closed pipe by EPIPE, not by a signal that
  // would end the test.
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  std::atomic<bool> stopped{false};
  int writer = m_writer;
  std::thread child([writer, &stopped] {
    const std::string chunk(65536, 'x');
    while (write(writer, chunk.data(), chunk.size()) >= 0) {
    }
    stopped = true;
  });
  struct pollfd readable = {SessionProcess().StdoutPipe(), POLLIN, 0};
  EXPECT_EQ(poll(&readable, 1, 10000), 1);
  SessionProcess().DrainOutput(true);
  EXPECT_EQ(SessionProcess().StdoutPipe(), -1);
  size_t forwarded = 0;
  for (const std::string& o : Outputs()) forwarded += o.size() - 7;
  EXPECT_GT(forwarded, 0u);
  EXPECT_LE(forwarded, (size_t)(8 << 20));
  // The read end closed, the writer's next write fails and it ends.
  child.join();
  EXPECT_TRUE(stopped);
  sigaction(SIGPIPE, &saved, nullptr);
}

// The adapter's worker, counting its passes.
class CountingWorker : public OVDebugThread {
 public:
  // A test that fails while it runs stops it on the way out.
  ~CountingWorker() override { Stop(); }
  void OnWake() override {
    OVDebugThread::OnWake();
    passes++;
  }
  std::atomic<int> passes{0};
};

// The bytes waiting in the pipe whose read end is `fd`.
int Unread(int fd) {
  int bytes = -1;
  return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

// What the interpreter writes to its standard error alone, with no other
// traffic and no timer, wakes the idle worker: it reaches the editor as an
// "output" event. (The worker runs on the test's clock, which the test does
// not read meanwhile.)
TEST_F(OutputTest, StandardErrorAloneWakesAnIdleWorker) {
  OpenPipe("stderr");
  const int readEnd = SessionProcess().StderrPipe();
  // Nothing else to watch, nothing to look at again later.
  UseClient(nullptr);
  NoInterpreter();
  CountingWorker worker;
  worker.Start();
  ASSERT_TRUE(WaitUntil([&] { return worker.passes >= 1; }, "the worker's first pass"));
  Write("warning\n");
  ASSERT_TRUE(WaitUntil([&] { return worker.passes >= 2 && Unread(readEnd) == 0; },
                        "the worker woken to read the interpreter's standard error"));
  worker.Stop();
  EXPECT_EQ(Outputs(), std::vector<std::string>{"stderr:warning\n"});
  EXPECT_TRUE(worker.m_timers.empty());
}

// A worker that dispatches requests as the adapter's does.
class LingeringChild : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    m_worker.InitHandleMap();
    SessionProcess().Adopt(4242, true);
    NoConnectionEnded();
    UseClient(nullptr);
    m_session.host.reapable = false;
  }
  std::vector<std::string> Dispatch(const std::string& text) {
    m_worker.OnMsg(RequestMsg(ReadRequest(Frame(text))));
    return m_session.Messages();
  }
  OVDebugThread m_worker;
};

TEST_F(LingeringChild, RequestsAreAnsweredUntilItEndsThenTerminated) {
  OpenPipe("stdout");
  g_DebugSession.OnClose();
  // Nothing waits: the request is answered at once.
  std::vector<std::string> out =
      Dispatch(R"({"seq":7,"type":"request","command":"threads","arguments":{}})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("request_seq":7)"), std::string::npos);
  // Polls forward its last output while it runs.
  Write("last words\n");
  g_DebugSession.Poll();
  EXPECT_EQ(Outputs(), std::vector<std::string>{"stdout:last words\n"});
  EXPECT_EQ(SessionProcess().Pid(), 4242);

  // Once it has ended: reaped, the rest of its output, how it ended, then
  // "terminated".
  Write("bye\n");
  CloseWriter();
  m_session.host.reapable = true;
  g_DebugSession.Poll();
  out = m_session.Messages();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[0].find(R"("output":"bye\n")"), std::string::npos) << out[0];
  EXPECT_NE(out[1].find(R"("output":"ovdebug: the interpreter ended with exit status 0\n")"),
            std::string::npos)
      << out[1];
  EXPECT_NE(out[2].find(R"("event":"terminated")"), std::string::npos) << out[2];
  EXPECT_EQ(SessionProcess().Pid(), 0);
  EXPECT_TRUE(m_session.host.kills.empty());
  g_DebugSession.Poll();
  EXPECT_TRUE(m_session.Messages().empty());
}

TEST_F(LingeringChild, AtTheDeadlineItIsKilled) {
  g_DebugSession.OnClose();
  m_session.clock.Advance(kFrameDeadlineMs - 100);
  g_DebugSession.Poll();
  EXPECT_TRUE(m_session.Messages().empty());
  EXPECT_TRUE(m_session.host.kills.empty());
  m_session.clock.Advance(100);
  g_DebugSession.Poll();
  EXPECT_EQ(m_session.host.kills, std::vector<int>{4242});
  std::vector<std::string> out = m_session.Messages();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find(R"("output":"ovdebug: the link to the interpreter closed, and the )"
                        R"(interpreter had not ended 5 s later: it was killed\n")"),
            std::string::npos)
      << out[0];
  EXPECT_NE(out[1].find(R"("event":"terminated")"), std::string::npos);
  EXPECT_EQ(SessionProcess().Pid(), 0);
}

// An interpreter that ends while the session goes on: how it ended is said
// before "terminated", from the status it was reaped with; one that the
// editor's terminal started is not the adapter's to reap. An end that the
// session itself is making is not news.
TEST_F(LingeringChild, HowItEndedIsSaidBeforeTerminated) {
  const struct {
    const char* name;
    bool child;
    int status;  // as waitpid gives it
    bool ending;
    const char* said;  // null: nothing
  } cases[] = {
      {"exit status 3", true, 3 << 8, false, "the interpreter ended with exit status 3"},
      {"exit status 0", true, 0, false, "the interpreter ended with exit status 0"},
      {"SIGKILL", true, SIGKILL, false, "the interpreter was ended by signal 9 (Killed)"},
      {"SIGSEGV", true, SIGSEGV, false,
       "the interpreter was ended by signal 11 (Segmentation fault)"},
      {"in the editor's terminal", false, 0, false, "the link to the interpreter closed"},
      {"while an end is queued", true, 3 << 8, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionProcess().Adopt(4242, c.child);
    m_session.host.reapable = true;
    m_session.host.endStatus = c.status;
    if (c.ending) NoteQueuedEnd();
    g_DebugSession.OnClose();
    if (c.ending) ForgetQueuedEnds();
    std::vector<std::string> out = m_session.Messages();
    ASSERT_EQ(out.size(), c.said ? 2u : 1u);
    if (c.said)
      EXPECT_NE(out[0].find(std::string(R"("output":"ovdebug: )") + c.said + R"(\n")"),
                std::string::npos)
          << out[0];
    EXPECT_NE(out.back().find(R"("event":"terminated")"), std::string::npos) << out.back();
    EXPECT_EQ(SessionProcess().Pid(), 0);
  }
}

TEST_F(LingeringChild, DisconnectMeanwhileEndsTheSession) {
  OpenPipe("stdout");
  g_DebugSession.OnClose();
  Write("last words\n");
  void (*saved)(int) = OVDebugThread::s_pEndProcess;
  static int s_status;
  s_status = -1;
  OVDebugThread::s_pEndProcess = [](int status) { s_status = status; };
  std::vector<std::string> out =
      Dispatch(R"({"seq":8,"type":"request","command":"disconnect","arguments":{}})");
  OVDebugThread::s_pEndProcess = saved;
  EXPECT_EQ(s_status, 0);
  // The answer, then what the child wrote last and its end.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[0].find(R"("command":"disconnect")"), std::string::npos) << out[0];
  EXPECT_NE(out[1].find(R"("output":"last words\n")"), std::string::npos) << out[1];
  EXPECT_NE(out[2].find(R"("event":"terminated")"), std::string::npos) << out[2];
  EXPECT_EQ(m_session.host.kills, (std::vector<int>{4242, 4242}));
  EXPECT_EQ(SessionProcess().Pid(), 0);
  EXPECT_FALSE(SessionProcess().Reaping());
  NoConnectionEnded();
}

}  // namespace
