#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "AdapterOutput.h"
#include "AdapterPlatform.h"
#include "DapMessage.h"
#include "DebugSessionPeer.h"
#include "Frame.h"
#include "LSRequest.h"
#include "MsgBuffer.h"
#include "OVDebugThread.h"
#include "QueuedRequest.h"
#include "Restore.h"
#include "WorkerMessages.h"

namespace {

// Answers with a body that tells which "type" reached it.
class EchoHandle : public IHandle {
 public:
  void Run(JsonObject* message) override {
    JsonRoot response = NewResponse(RequestSeq(message), "echo");
    std::string type;
    JsonText(message->GetValue("type"), type);
    response.m_pRoot->AddObject("body")->AddString("type", type);
    SendDapMessage(response);
  }
};

// Writes one message of every kind.
class KindsHandle : public IHandle {
 public:
  void Run(JsonObject* message) override {
    int seq = RequestSeq(message);
    SendResponse(seq, "kinds");
    JsonRoot stopped = NewEvent("stopped");
    stopped.m_pRoot->AddObject("body")->AddInt("threadId", 3);
    SendDapMessage(stopped);
    JsonRoot terminal = NewReverseRequest("runInTerminal");
    terminal.m_pRoot->GetValue("arguments")->AddString("kind", "integrated");
    SendDapMessage(terminal);
    SendDapErrorResponse(seq, "kinds", "refused");
    JsonRoot initialized = NewEvent("initialized");
    SendDapMessage(initialized);
  }
};

EchoHandle g_echo;
KindsHandle g_kinds;

std::atomic<int> g_endStatus{-1};
void RecordEnd(int status) { g_endStatus = status; }

// The end of the process replaced by a record of it, for one test.
class EndRecorder {
 public:
  EndRecorder() : m_saved(OVDebugThread::s_pEndProcess) {
    g_endStatus = -1;
    OVDebugThread::s_pEndProcess = RecordEnd;
  }
  ~EndRecorder() { OVDebugThread::s_pEndProcess = m_saved; }

 private:
  void (*m_saved)(int);
};

class Dispatch : public ::testing::Test {
 protected:
  Dispatch() {
    m_worker.InitHandleMap();
    m_worker.m_handleMap["echo"] = &g_echo;
    m_worker.m_handleMap["kinds"] = &g_kinds;
    RestartSeq();
  }

  AdapterOutput m_output;
  OVDebugThread m_worker;
};

}  // namespace

TEST_F(Dispatch, MessageToExactOutput) {
  struct Case {
    const char* name;
    const char* message;
    const char* written;  // the body of the one message written; "" for none
  };
  const Case cases[] = {
      {"unknown command", R"({"seq":4,"type":"request","command":"nosuch"})",
       R"({"type":"response","success":false,"seq":1,"request_seq":4,"message":"unknown command: nosuch","command":"nosuch"})"},
      {"a known command", R"({"seq":2,"type":"request","command":"echo","arguments":{}})",
       R"({"type":"response","success":true,"seq":1,"request_seq":2,"command":"echo","body":{"type":"request"}})"},
      {"type in other letter case", R"({"seq":2,"type":"ReQuest","command":"echo"})",
       R"({"type":"response","success":true,"seq":1,"request_seq":2,"command":"echo","body":{"type":"ReQuest"}})"},
      {"command in other letter case is unknown", R"({"seq":2,"type":"request","command":"Echo"})",
       R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"unknown command: Echo","command":"Echo"})"},
      {"a response is dispatched by its command",
       R"({"seq":2,"type":"response","command":"echo","success":true})",
       R"({"type":"response","success":true,"seq":1,"request_seq":2,"command":"echo","body":{"type":"response"}})"},
      {"a response of an unknown command stays unanswered",
       R"({"seq":2,"type":"Response","command":"nosuch"})", ""},
      {"an event is dropped", R"({"seq":2,"type":"event","command":"echo"})", ""},
      {"another type is dropped", R"({"seq":2,"type":"requests","command":"echo"})", ""},
      {"a type with a NUL byte is another type",
       R"({"seq":2,"type":"request\u0000","command":"echo"})", ""},
      {"no type", R"({"seq":2,"command":"echo"})", ""},
      {"a type that is no string", R"({"seq":2,"type":1,"command":"echo"})", ""},
      {"no command", R"({"seq":2,"type":"request"})", ""},
      {"a command that is no string", R"({"seq":2,"type":"request","command":["echo"]})", ""},
      {"a null command", R"({"seq":2,"type":"request","command":null})", ""},
      {"not JSON", "Content-Length", ""},
      {"empty", "", ""},
      {"an array", R"([{"seq":2,"type":"request","command":"echo"}])", ""},
      // A message whose JSON is cut short is never acted on. What it
      // carries is echoed only when a delimiter follows it: a value that
      // runs into the end, or into bytes no JSON reads, may have been cut
      // (seq 1234 read as 12) or made up of the bytes after the cut (a quote
      // among them closing a string).
      {"a request cut after its command", R"({"seq":2,"type":"request","command":"echo")",
       R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"the request's JSON is cut short: not acted on","command":""})"},
      {"a request whose seq runs into the next header",
       R"({"type":"request","command":"echo","seq":12Cont)",
       R"({"type":"response","success":false,"seq":1,"request_seq":0,"message":"the request's JSON is cut short: not acted on","command":"echo"})"},
      {"a request cut inside its arguments",
       R"({"type":"request","seq":6,"command":"echo","arguments":{"expression":"a)",
       R"({"type":"response","success":false,"seq":1,"request_seq":6,"message":"the request's JSON is cut short: not acted on","command":"echo"})"},
      {"a request cut in its seq", R"({"type":"request","command":"echo","seq":12)",
       R"({"type":"response","success":false,"seq":1,"request_seq":0,"message":"the request's JSON is cut short: not acted on","command":"echo"})"},
      {"a request cut in its command", R"({"type":"request","seq":3,"command":"ech)",
       R"({"type":"response","success":false,"seq":1,"request_seq":3,"message":"the request's JSON is cut short: not acted on","command":""})"},
      {"an event cut short is dropped", R"({"type":"event","seq":2,"event":"x","body":{)", ""},
      {"a response cut short is dropped", R"({"type":"response","seq":2,"command":"echo","body":{)",
       ""},
      {"a message cut before its type is dropped", R"({"seq":2,"command":"echo","arguments":{)",
       ""},
      {"a whole text that bends the grammar is acted on",
       R"({"seq":2,"type":"request","command":"echo","seq":3})",
       R"({"type":"response","success":true,"seq":1,"request_seq":2,"command":"echo","body":{"type":"request"}})"},
      {"no seq", R"({"type":"request","command":"nosuch"})",
       R"({"type":"response","success":false,"seq":1,"request_seq":0,"message":"unknown command: nosuch","command":"nosuch"})"},
      {"seq 5.0", R"({"seq":5.0,"type":"request","command":"echo"})",
       R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"echo","body":{"type":"request"}})"},
      {"seq 1e2", R"({"seq":1e2,"type":"request","command":"echo"})",
       R"({"type":"response","success":true,"seq":1,"request_seq":100,"command":"echo","body":{"type":"request"}})"},
      {"seq as a text", R"({"seq":"7","type":"request","command":"echo"})",
       R"({"type":"response","success":true,"seq":1,"request_seq":0,"command":"echo","body":{"type":"request"}})"},
      {"seq beyond int", R"({"seq":4294967301,"type":"request","command":"nosuch"})",
       R"({"type":"response","success":false,"seq":1,"request_seq":0,"message":"unknown command: nosuch","command":"nosuch"})"},
      {"a command with a NUL byte is echoed whole",
       R"({"seq":3,"type":"request","command":"a\u0000b"})",
       R"({"type":"response","success":false,"seq":1,"request_seq":3,"message":"unknown command: a\u0000b","command":"a\u0000b"})"},
  };
  for (const Case& c : cases) {
    RestartSeq();
    m_worker.DispatchText(c.message);
    std::string expected = *c.written ? Frame(c.written) : "";
    EXPECT_EQ(m_output.Take(), expected) << c.name;
  }
}

TEST_F(Dispatch, EveryMessageTakesTheNextSeq) {
  m_worker.DispatchText(R"({"seq":9,"type":"request","command":"kinds"})");
  m_worker.DispatchText(R"({"seq":10,"type":"request","command":"nosuch"})");
  std::string expected =
      Frame(R"({"type":"response","success":true,"seq":1,"request_seq":9,"command":"kinds"})") +
      Frame(R"({"type":"event","seq":2,"event":"stopped","body":{"threadId":3}})") +
      Frame(
          R"({"type":"request","seq":3,"command":"runInTerminal","arguments":{"kind":"integrated"}})") +
      Frame(
          R"({"type":"response","success":false,"seq":4,"request_seq":9,"message":"refused","command":"kinds"})") +
      Frame(R"({"type":"event","seq":5,"event":"initialized"})") +
      Frame(
          R"({"type":"response","success":false,"seq":6,"request_seq":10,"message":"unknown command: nosuch","command":"nosuch"})");
  EXPECT_EQ(m_output.Take(), expected);
  EXPECT_EQ(g_nextMessageSeq, 7);
}

TEST_F(Dispatch, OnMsgHandlesRequestsAndFreesThem) {
  EndRecorder end;
  // Freed by OnMsg: a leak or a double free shows under the sanitizers.
  m_worker.OnMsg(RequestMsg(ReadRequest(Frame(R"({"seq":1,"type":"request","command":"echo"})"))));
  m_worker.OnMsg(RequestMsg(ReadRequest("Content-Type: x\r\n")));  // a framing error's text
  m_worker.OnMsg(KindMsg(7));                                      // an unknown kind
  m_worker.OnMsg(new MsgBuffer());  // nothing in it: kind 0, no request
  EXPECT_EQ(
      m_output.Take(),
      Frame(
          R"({"type":"response","success":true,"seq":1,"request_seq":1,"command":"echo","body":{"type":"request"}})"));
  EXPECT_EQ(g_endStatus, -1);
  m_worker.OnMsg(KindMsg(OVDebugThread::kMsgEndOfInput));
  EXPECT_EQ(g_endStatus, 0);
}

// Starts `worker`, has the main thread's loop read `input` and post it,
// then the end of the input; returns once the worker has ended the session
// (or after 10 s) and stopped.
void QueueThenEnd(OVDebugThread& worker, const std::string& input) {
  FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  worker.Start();
  LSRequest reader(in);
  QueueRequests(reader, worker);
  fclose(in);
  worker.PostMsg(KindMsg(OVDebugThread::kMsgEndOfInput));
  uint32_t start = AdapterPlatform()->GetTickCount();
  while (g_endStatus < 0 && AdapterPlatform()->GetTickCount() - start < 10000)
    AdapterPlatform()->Sleep(1);
  worker.Stop();
}

TEST_F(Dispatch, TheWorkerAnswersInOrderThenEndsAtTheEndOfInput) {
  EndRecorder end;
  // Two requests read from one write, then the end of the input.
  std::string input = Frame(R"({"seq":1,"type":"request","command":"first"})") +
                      Frame(R"({"seq":2,"type":"request","command":"second"})");
  OVDebugThread worker;
  QueueThenEnd(worker, input);
  EXPECT_EQ(g_endStatus, 0);
  EXPECT_EQ(
      m_output.Take(),
      Frame(
          R"({"type":"response","success":false,"seq":1,"request_seq":1,"message":"unknown command: first","command":"first"})") +
          Frame(
              R"({"type":"response","success":false,"seq":2,"request_seq":2,"message":"unknown command: second","command":"second"})"));
  // No timer wakes it: it waits for what comes.
  EXPECT_TRUE(worker.m_timerMap.empty());
  EXPECT_TRUE(worker.m_timers.empty());
}

int g_allocations = 0;
void* NoMemoryForTheSecond(size_t size) { return ++g_allocations == 2 ? nullptr : malloc(size); }

TEST_F(Dispatch, ARequestWithoutMemoryToHoldItIsSaidAndAnswered) {
  EndRecorder end;
  // Three requests; the text of the second cannot be held. It is said,
  // answered with an error, and reading goes on.
  std::string input = Frame(R"({"seq":1,"type":"request","command":"first"})") +
                      Frame(R"({"seq":2,"type":"request","command":"second"})") +
                      Frame(R"({"seq":3,"type":"request","command":"third"})");
  OVDebugThread worker;
  testing::internal::CaptureStderr();
  {
    Restore<void* (*)(size_t)> allocate(g_pAllocateQueuedText);
    g_pAllocateQueuedText = NoMemoryForTheSecond;
    g_allocations = 0;
    QueueThenEnd(worker, input);
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_endStatus, 0);
  EXPECT_EQ(err, "ovdebug: no memory to hold a message of 45 bytes; it is dropped\n");
  EXPECT_EQ(
      m_output.Take(),
      Frame(
          R"({"type":"response","success":false,"seq":1,"request_seq":1,"message":"unknown command: first","command":"first"})") +
          Frame(
              R"({"type":"response","success":false,"seq":2,"request_seq":2,"message":"no memory to hold the request","command":"second"})") +
          Frame(
              R"({"type":"response","success":false,"seq":3,"request_seq":3,"message":"unknown command: third","command":"third"})"));
}
