#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <list>
#include <new>
#include <string>

#include "AdapterOutput.h"
#include "DapMessage.h"
#include "DebugSessionPeer.h"
#include "EndSignals.h"
#include "FailAllocations.h"
#include "Frame.h"
#include "LSRequest.h"
#include "MsgBuffer.h"
#include "OVDebugThread.h"
#include "QueuedRequest.h"
#include "Restore.h"
#include "SessionEnd.h"
#include "WaitUntil.h"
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
      // A request is answered whatever its command; a response is not.
      {"no command", R"({"seq":2,"type":"request"})",
       R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"the request has no \"command\"","command":""})"},
      {"a command that is a number", R"({"seq":2,"type":"request","command":5})",
       R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"the request's \"command\" is not a string","command":""})"},
      {"a command that is an array", R"({"seq":2,"type":"request","command":["echo"]})",
       R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"the request's \"command\" is not a string","command":""})"},
      {"a null command", R"({"seq":2,"type":"request","command":null})",
       R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"the request's \"command\" is not a string","command":""})"},
      {"an empty command", R"({"seq":7,"type":"Request","command":""})",
       R"({"type":"response","success":false,"seq":1,"request_seq":7,"message":"the request's \"command\" is empty","command":""})"},
      {"a response without a command", R"({"seq":2,"type":"response","success":true})", ""},
      {"a response with an empty command", R"({"seq":2,"type":"response","command":""})", ""},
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
// (a failure of the test when it does not in time) and stopped.
void QueueThenEnd(OVDebugThread& worker, const std::string& input) {
  FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  worker.Start();
  LSRequest reader(in);
  QueueRequests(reader, worker);
  fclose(in);
  worker.PostMsg(KindMsg(OVDebugThread::kMsgEndOfInput));
  EXPECT_TRUE(WaitUntil([] { return g_endStatus >= 0; },
                        "the worker to end the session at the end of the input"));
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
void* NoLargerBuffer(void*, size_t) { return nullptr; }

TEST_F(Dispatch, ARequestWithoutMemoryToHoldItIsSaidAndAnswered) {
  // Three requests; the text of the second cannot be held. It is said,
  // answered with an error, and reading goes on.
  const std::string huge = R"("arguments":{"x":")" + std::string(2 << 20, 'x') + "\"}";
  const std::string seqFirst = R"({"seq":2,"type":"request","command":"second",)" + huge + "}";
  // As dap-mode writes it: "type" and "seq" after the huge arguments.
  const std::string seqLast = R"({"command":"second",)" + huge + R"(,"type":"request","seq":2})";
  auto thrownAway = [](const std::string& body) {
    return "a message of " + std::to_string(body.size()) +
           " bytes was thrown away (longer than 52428800 bytes, or no memory for it)";
  };
  struct Case {
    const char* name;
    bool noBuffer;  // else no block of its own for its text
    std::string second;
    std::string said;
  } cases[] = {
      {"no block of its own for its text", false,
       R"({"seq":2,"type":"request","command":"second"})",
       "no memory to hold a message of 45 bytes; it is dropped"},
      {"no room for it in the reader's buffer", true, seqFirst, thrownAway(seqFirst)},
      {"no room in the reader's buffer, seq last", true, seqLast, thrownAway(seqLast)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndRecorder end;
    RestartSeq();
    std::string input = Frame(R"({"seq":1,"type":"request","command":"first"})") + Frame(c.second) +
                        Frame(R"({"seq":3,"type":"request","command":"third"})");
    OVDebugThread worker;
    testing::internal::CaptureStderr();
    {
      Restore<void* (*)(size_t)> allocate(g_pAllocateQueuedText);
      Restore<void* (*)(void*, size_t)> grow(LSRequest::s_pRealloc);
      if (c.noBuffer)
        LSRequest::s_pRealloc = NoLargerBuffer;
      else
        g_pAllocateQueuedText = NoMemoryForTheSecond;
      g_allocations = 0;
      QueueThenEnd(worker, input);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_endStatus, 0);
    EXPECT_EQ(err, "ovdebug: " + c.said + "\n");
    EXPECT_EQ(
        m_output.Take(),
        Frame(
            R"({"type":"response","success":false,"seq":1,"request_seq":1,"message":"unknown command: first","command":"first"})") +
            Frame(
                R"({"type":"response","success":false,"seq":2,"request_seq":2,"message":"no memory to hold the request","command":"second"})") +
            Frame(
                R"({"type":"response","success":false,"seq":3,"request_seq":3,"message":"unknown command: third","command":"third"})"));
  }
}

// Asks for a block of 2 MiB before it answers, or after.
template <bool kAnswerFirst>
class HungryHandle : public IHandle {
 public:
  void Run(JsonObject* message) override {
    if (kAnswerFirst) SendResponse(RequestSeq(message), "sated");
    std::string block(2 << 20, 'h');
    if (!kAnswerFirst) SendResponse(RequestSeq(message), "hungry");
  }
};

HungryHandle<false> g_hungry;
HungryHandle<true> g_sated;

// The limit a test sets, which StarvingHandle lowers.
FailAllocations* g_limit = nullptr;

// Answers, then leaves no memory at all for what follows: the freeing of
// the request's tree.
class StarvingHandle : public IHandle {
 public:
  void Run(JsonObject* message) override {
    SendResponse(RequestSeq(message), "starving");
    g_limit->From(1);
  }
};

StarvingHandle g_starving;

TEST_F(Dispatch, MemoryRunningShortForARequestIsSaidAndAnsweredAndTheNextServed) {
  m_worker.m_handleMap["hungry"] = &g_hungry;
  m_worker.m_handleMap["sated"] = &g_sated;
  m_worker.m_handleMap["starving"] = &g_starving;
  const std::string big = R"("arguments":{"x":")" + std::string(2 << 20, 'b') + "\"}";
  // The error response to the request `seq` of `command`.
  auto refused = [](int seq, const char* command) {
    return R"({"type":"response","success":false,"seq":1,"request_seq":)" + std::to_string(seq) +
           R"(,"message":"no memory to hold the request","command":")" + command + "\"}";
  };
  struct Case {
    const char* name;
    std::string text;
    std::string answer;  // the body of the one message written; "" for none
    bool said = true;    // whether the lack of memory is said
  } cases[] = {
      {"no memory for its tree", R"({"seq":3,"type":"request","command":"echo",)" + big + "}",
       refused(3, "echo")},
      {"its seq and type behind what memory cannot hold",
       R"({"command":"echo",)" + big + R"(,"seq":4,"type":"request"})", refused(4, "echo")},
      {"no memory for its handler", R"({"seq":5,"type":"request","command":"hungry"})",
       refused(5, "hungry")},
      {"its handler answered before memory ran short",
       R"({"seq":6,"type":"request","command":"sated"})",
       R"({"type":"response","success":true,"seq":1,"request_seq":6,"command":"sated"})"},
      {"a response is only said", R"({"seq":7,"type":"response","command":"echo",)" + big + "}",
       ""},
      // The command echoed twice ("unknown command: ..."), then once, is
      // more than memory allows: the answer goes without it.
      {"no memory to echo its command",
       R"({"seq":10,"type":"request","command":")" + std::string(600 << 10, 'c') + "\"}",
       refused(10, "")},
      {"no memory to hold its command",
       R"({"seq":11,"type":"request","command":")" + std::string(3 << 20, 'c') + "\"}",
       refused(11, "")},
      {"no memory left to free its tree",
       R"({"seq":8,"type":"request","command":"starving","arguments":{"a":[[1],{"b":[2,{}]}]}})",
       R"({"type":"response","success":true,"seq":1,"request_seq":8,"command":"starving"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartSeq();
    testing::internal::CaptureStderr();
    std::string written;
    {
      FailAllocations limit(1 << 20);
      Restore<FailAllocations*> restore(g_limit);
      g_limit = &limit;
      m_worker.DispatchText(c.text.c_str());
      limit.From(1 << 20);
      written = m_output.Take();
      // The next request is served as usual.
      m_worker.DispatchText(R"({"seq":9,"type":"request","command":"echo"})");
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, c.answer.empty() ? "" : Frame(c.answer));
    EXPECT_EQ(err, c.said ? "ovdebug: no memory to hold a message of " +
                                std::to_string(c.text.size()) + " bytes; it is dropped\n"
                          : "");
    EXPECT_EQ(m_output.Take(),
              Frame(std::string(R"({"type":"response","success":true,"seq":)") +
                    (c.answer.empty() ? "1" : "2") +
                    R"(,"request_seq":9,"command":"echo","body":{"type":"request"}})"));
  }
}

TEST_F(Dispatch, ARequestUnheldIsAnsweredWithoutACommandTooLongForTheMemoryLeft) {
  // As the reader posts a request whose text it could not hold.
  MsgBuffer* msg = KindMsg(OVDebugThread::kMsgUnheld);
  msg->WriteInt32(4);
  msg->WriteString(std::string(64 << 10, 'c').c_str());
  {
    FailAllocations limit(32 << 10);
    m_worker.OnMsg(msg);
  }
  EXPECT_EQ(
      m_output.Take(),
      Frame(
          R"({"type":"response","success":false,"seq":1,"request_seq":4,"message":"no memory to hold the request","command":""})"));
}

// Answers with a list of four numbers, memory running short in the middle
// of the third once they are written (after the header).
class ShortOfMemoryListHandle : public IHandle {
 public:
  void Run(JsonObject* message) override {
    JsonRoot response = NewResponse(RequestSeq(message), "list");
    response.m_pRoot->AddObject("body")->AddArray("items");
    SendDapMessageWithList(response, "items", [](DapListOut& out) {
      for (int i = 1; i <= 4; ++i) {
        std::string& element = out.Next();
        element += std::to_string(i);
        if (i == 3 && !out.Measuring()) throw std::bad_alloc();
        element += "0";
      }
    });
  }
};

TEST_F(Dispatch, MemoryRunningShortInAListAlreadyBegunKeepsTheFrameWhole) {
  ShortOfMemoryListHandle list;
  m_worker.m_handleMap["list"] = &list;
  testing::internal::CaptureStderr();
  m_worker.DispatchText(R"({"seq":5,"type":"request","command":"list"})");
  m_worker.DispatchText(R"({"seq":6,"type":"request","command":"echo"})");
  std::string err = testing::internal::GetCapturedStderr();
  // The list ends behind the last whole element; blanks take the place of
  // the rest, so the frame has the length its header promised, and the
  // next message follows it.
  EXPECT_EQ(
      m_output.Take(),
      Frame(
          R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"list","body":{"items":[10,20      ]}})") +
          Frame(
              R"({"type":"response","success":true,"seq":2,"request_seq":6,"command":"echo","body":{"type":"request"}})"));
  EXPECT_EQ(err,
            "ovdebug: no memory to write all the \"items\" of a response; the list ends short\n");
}

// A body that the reader reads and throws away (longer than the bound, or
// without memory to hold it) is said and never posted: behind it, one valid
// request posts exactly one message, the request's own. The worker is not
// started: what was posted waits in its queue.
TEST_F(Dispatch, ABodyThrownAwayIsNotPosted) {
  const struct {
    const char* name;
    long long length;
    bool noMemory;
  } cases[] = {
      {"longer than the bound", LSRequest::kMaxContentLength + 1, false},
      {"no memory to hold it", 2 * LSRequest::kInitialCapacity, true},
  };
  const std::string request = Frame(R"({"seq":1,"type":"request","command":"echo"})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input = "Content-Length: " + std::to_string(c.length) + "\r\n\r\n" +
                        std::string((size_t)c.length, ' ') + request;
    FILE* in = fmemopen(&input[0], input.size(), "r");
    testing::internal::CaptureStderr();
    {
      Restore<void* (*)(void*, size_t)> grow(LSRequest::s_pRealloc);
      if (c.noMemory) LSRequest::s_pRealloc = NoLargerBuffer;
      LSRequest reader(in);
      QueueRequests(reader, m_worker);
    }
    std::string err = testing::internal::GetCapturedStderr();
    fclose(in);
    EXPECT_EQ(err,
              "ovdebug: a message of " + std::to_string(c.length) +
                  " bytes was thrown away (longer than 52428800 bytes, or no memory for it)\n");
    std::list<MsgBuffer*> posted;
    posted.swap(m_worker.m_queues[m_worker.m_curQueue]);
    EXPECT_TRUE(m_worker.m_queues[1 - m_worker.m_curQueue].empty());
    EXPECT_EQ(posted.size(), 1u);
    for (MsgBuffer* msg : posted) m_worker.OnMsg(msg);
    EXPECT_EQ(
        m_output.Take(),
        Frame(
            R"({"type":"response","success":true,"seq":1,"request_seq":1,"command":"echo","body":{"type":"request"}})"));
    RestartSeq();
  }
}

TEST(QueuedRequest, OnlyAWholeDisconnectRequestIsAnEnd) {
  const struct {
    const char* text;
    bool ends;
  } cases[] = {
      {R"({"seq":3,"type":"request","command":"disconnect","arguments":{"restart":false}})", true},
      {R"({"seq":3,"type":"Request","command":"disconnect"})", true},
      {R"({"seq":3,"type":"request","command":"evaluate","arguments":{"expression":"disconnect"}})",
       false},
      {R"({"seq":3,"type":"response","command":"disconnect"})", false},
      {R"({"seq":3,"type":"request","command":"Disconnect"})", false},
      {R"({"seq":3,"type":"request","command":"disconnect)", false},
      {R"({"seq":3,"type":"request","command":"disconnect","arguments":{)", false},
      {R"({"seq":3,"type":"request"})", false},
      {"disconnect", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsDisconnectRequest(c.text, strlen(c.text)), c.ends) << c.text;
}

// What the handlers saw of the session's end.
std::vector<std::string> g_seen;
class EndProbe : public IHandle {
 public:
  void Run(JsonObject* message) override {
    std::string command;
    JsonText(message->GetValue("command"), command);
    g_seen.push_back(command + (SessionEnding() ? " ending" : ""));
  }
};

TEST_F(Dispatch, ADisconnectReadIsAnEndFromItsReadingUntilItIsHandled) {
  EndRecorder end;
  EndProbe probe;
  g_seen.clear();
  // All of it read before the worker runs: the requests before the
  // "disconnect" already see the end coming.
  std::string input = Frame(R"({"seq":1,"type":"request","command":"probe"})") +
                      Frame(R"({"seq":2,"type":"request","command":"disconnect"})") +
                      Frame(R"({"seq":3,"type":"request","command":"probe"})");
  OVDebugThread worker;
  worker.m_handleMap["probe"] = &probe;
  FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  LSRequest reader(in);
  QueueRequests(reader, worker);
  fclose(in);
  worker.PostMsg(KindMsg(OVDebugThread::kMsgEndOfInput));
  EXPECT_TRUE(SessionEnding());
  worker.Start();
  ::testing::AssertionResult ended =
      WaitUntil([] { return g_endStatus >= 0; }, "the worker to reach the end of the input");
  worker.Stop();
  ASSERT_TRUE(ended);
  ASSERT_EQ(g_endStatus, 0);
  // The handler table is the worker's own: "disconnect" answered, before
  // any connection, and the adapter serves on.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"probe ending", "probe"}));
  EXPECT_FALSE(SessionEnding());
  m_output.Take();
}

TEST_F(Dispatch, AnEndSignalEndsTheProcessOnceTheRequestsQueuedAreAnswered) {
  EndRecorder end;
  OVDebugThread worker;
  worker.m_handleMap["echo"] = &g_echo;
  worker.PostMsg(RequestMsg(R"({"seq":1,"type":"request","command":"echo"})"));
  worker.PostMsg(RequestMsg(R"({"seq":2,"type":"request","command":"echo"})"));
  CatchEndSignals();
  raise(SIGTERM);
  worker.OnWake();
  RestoreEndSignals();
  ForgetQueuedEnds();
  EXPECT_EQ(g_endStatus, 128 + SIGTERM);
  EXPECT_EQ(
      m_output.Take(),
      Frame(
          R"({"type":"response","success":true,"seq":1,"request_seq":1,"command":"echo","body":{"type":"request"}})") +
          Frame(
              R"({"type":"response","success":true,"seq":2,"request_seq":2,"command":"echo","body":{"type":"request"}})"));
}
