// The interpreter client and the session's operations against the fake
// interpreter: the handshake and its faults, what the client reports, the
// lost connection, and the waits for replies with their deadline. The fake
// answers in real time, so the tests wait for it on the system's clock; a
// wait that must run out its deadline runs on a fake clock.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "BufferReader.h"
#include "Clock.h"
#include "DebugDeadlines.h"
#include "DebugMessageType.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "DebugStack.h"
#include "DebugValue.h"
#include "FakeClock.h"
#include "FakeInterpreter.h"
#include "Json.h"
#include "OVDebugThread.h"
#include "SessionStubs.h"
#include "StoredValue.h"
#include "StoredValueDump.h"
#include "ValueStubs.h"
#include "WireBytes.h"

namespace {

const char kScript[] = "var a = 1\nvar b = 2\nprint(a)\nprint(b)\nprint(a + b)\n";

// Real milliseconds, for the waits on the fake interpreter.
long long NowMs() { return SystemClock()->NowMs(); }

// Writes down what the client reports, one line each.
class RecordingListener : public IDebug {
 public:
  void OnNotReady() override { events.push_back("not ready"); }
  void OnReady(const char* text) override { events.push_back(std::string("ready ") + text); }
  void OnStopped(const char* reason, const char* function, const char* file, int line,
                 int threadId) override {
    events.push_back(std::string("stopped ") + reason + " " + function + " " + file + " " +
                     std::to_string(line) + " " + std::to_string(threadId));
    if (onStop) onStop();
  }
  void OnNoValue() override { events.push_back("no value"); }
  void OnValue(DebugValue*) override { events.push_back("value"); }
  void OnStack(IDebugStack* stack) override {
    events.push_back("stack " + std::to_string(stack->GetCount()));
  }
  void OnClose() override { events.push_back("close"); }
  void OnRefused(const char* what) override { events.push_back(std::string("refused ") + what); }
  void OnLog(const char*, ...) override {}

  std::vector<std::string> events;
  // Called after each stop is written down.
  std::function<void()> onStop;
};

// Polls `client` until `done` holds, for at most 10 s.
bool PollUntil(IDebugClient& client, const std::function<bool()>& done) {
  for (long long end = NowMs() + 10000; NowMs() < end;) {
    if (done()) return true;
    client.Poll();
    usleep(5000);
  }
  return done();
}

// The received messages of the fake's log as "TYPE path line" (the parts a
// message has), HELLO with its payload size.
std::vector<std::string> ReceivedByFake(const FakeInterpreter& fake) {
  std::vector<std::string> out;
  for (const std::string& line : fake.Received()) {
    JsonRoot root = Json::CreateJson(line.c_str());
    std::string text;
    JsonText(root.m_pRoot->GetValue("type"), text);
    std::string path;
    if (JsonText(root.m_pRoot->GetValue("path"), path)) text += " " + path;
    if (JsonObject* number = root.m_pRoot->GetValue("line"))
      text += " " + std::to_string(JsonInt(number));
    if (text == "HELLO") text += " " + std::to_string(JsonIntMember(root.m_pRoot, "size"));
    out.push_back(text);
  }
  return out;
}

// Every sending operation, by name.
const std::vector<std::pair<const char*, std::function<bool(IDebugClient&)>>>& Operations() {
  static const std::vector<std::pair<const char*, std::function<bool(IDebugClient&)>>> ops = {
      {"AddBreakpoint", [](IDebugClient& c) { return c.AddBreakpoint("/a.ov", 1); }},
      {"ClearBreakpoints", [](IDebugClient& c) { return c.ClearBreakpoints("/a.ov"); }},
      {"ClearBreakpoints(null)", [](IDebugClient& c) { return c.ClearBreakpoints(nullptr); }},
      {"Continue", [](IDebugClient& c) { return c.Continue(); }},
      {"Next", [](IDebugClient& c) { return c.Next(); }},
      {"StepIn", [](IDebugClient& c) { return c.StepIn(); }},
      {"StepOut", [](IDebugClient& c) { return c.StepOut(); }},
      {"Evaluate", [](IDebugClient& c) { return c.Evaluate("a", 0, true); }},
      {"GetStack", [](IDebugClient& c) { return c.GetStack(); }},
      {"SendUnusedMessage", [](IDebugClient& c) { return c.SendUnusedMessage(); }},
  };
  return ops;
}

// Not connected: every operation answers false, a poll reports nothing.
void ExpectNothingSent(OVDebugClient& client, RecordingListener& listener) {
  std::vector<std::string> before = listener.events;
  EXPECT_FALSE(client.IsConnected());
  for (const auto& op : Operations()) EXPECT_FALSE(op.second(client)) << op.first;
  client.Poll();
  EXPECT_EQ(client.RecvMsg(0), -1);
  EXPECT_EQ(listener.events, before);
}

// The fake on `scenario` and a client of the test's own, not yet connected.
struct FakeAndClient {
  explicit FakeAndClient(const char* scenario) : fake(kScript, scenario), client(&listener) {}
  // Connects once the fake listens.
  bool Connect() { return fake.WaitListening() && client.Connect("127.0.0.1", fake.port()); }

  FakeInterpreter fake;
  RecordingListener listener;
  OVDebugClient client;
};

TEST(Client, OperationsBeforeConnectAnswerFalse) {
  RecordingListener listener;
  OVDebugClient client(&listener);
  ExpectNothingSent(client, listener);
  // Nothing listens on a port just freed: no connection, still nothing sent.
  int port = FreePort();
  ASSERT_GT(port, 0);
  EXPECT_FALSE(client.Connect("127.0.0.1", port));
  ExpectNothingSent(client, listener);
}

TEST(Client, Handshake) {
  struct Case {
    const char* name;
    const char* scenario;
    std::vector<std::string> events;
    // Whether the handshake waits out its deadline.
    bool deadline;
    // What the fake receives: our HELLO, with an empty payload, or nothing.
    std::vector<std::string> received;
  };
  const Case cases[] = {
      {"hello, then ready", "{}", {"ready ready"}, false, {"HELLO 0"}},
      {"the ready text is passed on", R"({"ready": "v2.1"})", {"ready v2.1"}, false, {"HELLO 0"}},
      // The early READY is passed over, the one after our HELLO counts.
      {"ready before hello",
       R"({"fault": "ready-before-hello"})",
       {"ready ready"},
       false,
       {"HELLO 0"}},
      // No greeting: the handshake gives up at its deadline, still connected.
      {"no hello", R"({"fault": "no-hello"})", {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAndClient f(c.scenario);
    FakeInterpreter& fake = f.fake;
    RecordingListener& listener = f.listener;
    OVDebugClient& client = f.client;
    ASSERT_TRUE(fake.WaitListening());
    // A greeting that never comes is waited for on a fake clock.
    std::optional<FakeClock> clock;
    if (c.deadline) clock.emplace();
    long long start = g_pClock->NowMs();
    ASSERT_TRUE(client.Connect("127.0.0.1", fake.port()));
    long long took = g_pClock->NowMs() - start;
    clock.reset();
    EXPECT_EQ(listener.events, c.events);
    EXPECT_TRUE(client.IsConnected());
    // On the fake clock the handshake ends at its deadline exactly: a wait
    // that ran past it, or a deadline read on another clock, shows here.
    if (c.deadline) {
      EXPECT_EQ(took, kHandshakeDeadlineMs);
    }
    // A second connection while connected is refused and changes nothing.
    EXPECT_FALSE(client.Connect("127.0.0.1", fake.port()));
    EXPECT_TRUE(client.IsConnected());
    // The fake has logged our HELLO once the message sent after it arrives.
    ASSERT_TRUE(client.SendUnusedMessage());
    std::vector<std::string> expected = c.received;
    expected.push_back("MESSAGE_11");
    ASSERT_TRUE(PollUntil(client, [&] { return ReceivedByFake(fake).size() >= expected.size(); }));
    EXPECT_EQ(ReceivedByFake(fake), expected);
    client.Close();
  }
}

TEST(Client, EveryFrameLeavesWholeOnALinkWithoutDelay) {
  FakeAndClient f("{}");
  OVDebugClient& client = f.client;
  ASSERT_TRUE(f.Connect());
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ASSERT_EQ(getsockopt(client.m_socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
  EXPECT_NE(noDelay, 0);
  // Rounds of every operation (but "continue", which would end the
  // script): the fake finds each payload there with its header.
  const int kRounds = 5;
  size_t sent = 1;  // our HELLO
  for (int round = 0; round < kRounds; ++round)
    for (const auto& op : Operations()) {
      if (std::string(op.first) == "Continue") continue;
      ASSERT_TRUE(op.second(client)) << op.first;
      ++sent;
    }
  ASSERT_TRUE(PollUntil(client, [&] { return f.fake.Received().size() >= sent; }));
  for (const std::string& line : f.fake.Received())
    EXPECT_EQ(line.find("\"split\""), std::string::npos) << line;
  client.Close();
}

TEST(Client, ReportsAStopWithItsTextsInTheListenersOrder) {
  FakeAndClient f(R"({"afterHandshake": "stop", "thread": 7})");
  RecordingListener& listener = f.listener;
  OVDebugClient& client = f.client;
  ASSERT_TRUE(f.Connect());
  ASSERT_TRUE(PollUntil(client, [&] { return listener.events.size() == 2; }));
  // The message carries reason, script, line, function, thread; the
  // listener receives reason, function, script, line, thread.
  EXPECT_EQ(listener.events[1], "stopped entry main " + f.fake.script() + " 1 7");
  ASSERT_TRUE(client.GetStack());
  ASSERT_TRUE(PollUntil(client, [&] { return listener.events.size() == 3; }));
  EXPECT_EQ(listener.events[2], "stack 1");
  client.Close();
}

TEST(Client, ALostConnectionIsReportedOnce) {
  struct Case {
    const char* name;
    const char* scenario;
    // Sent after the stop at the first line, or nothing.
    int query;
    // What is told before the loss (a pattern), or nothing.
    const char* told;
  };
  const Case cases[] = {
      {"the script ends", R"({"afterHandshake": "stop"})", DM_CONTINUE, nullptr},
      // The stack's length is that of the script's path; half of it came.
      {"a reply cut short", R"({"afterHandshake": "stop", "fault": "close-mid-frame"})",
       DM_GET_STACK,
       R"(refused refused a stack reply of ([0-9]+) bytes from the interpreter \(type 15\): the )"
       R"(link closed after ([0-9]+) of its \1 bytes; the connection is closed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAndClient f(c.scenario);
    RecordingListener& listener = f.listener;
    OVDebugClient& client = f.client;
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(PollUntil(client, [&] { return listener.events.size() == 2; }));
    ASSERT_TRUE(c.query == DM_CONTINUE ? client.Continue() : client.GetStack());
    ASSERT_TRUE(PollUntil(client, [&] { return !client.IsConnected(); }));
    EXPECT_EQ(f.fake.Wait(), 0);
    // Further polls find nothing to report.
    for (int i = 0; i < 3; ++i) client.Poll();
    std::vector<std::string> expected = {"ready ready", listener.events[1], "close"};
    if (c.told) {
      ASSERT_EQ(listener.events.size(), 4u);
      std::smatch told;
      EXPECT_TRUE(std::regex_match(listener.events[2], told, std::regex(c.told)))
          << listener.events[2];
      EXPECT_EQ(told[2].str(), std::to_string(std::stoi(told[1].str()) / 2));
      expected.insert(expected.end() - 1, listener.events[2]);
    }
    EXPECT_EQ(listener.events, expected);
    ExpectNothingSent(client, listener);
    // Closing again is no second loss.
    client.Close();
    EXPECT_EQ(listener.events, expected);
  }
}

// A client over one end of a socket pair, whose other end the test writes.
struct ClientOverPair {
  ClientOverPair() : client(&listener) {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    client.m_socket = fds[0];
  }
  ~ClientOverPair() {
    if (client.m_socket >= 0) close(client.m_socket);
    close(fds[1]);
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }

  int fds[2] = {-1, -1};
  RecordingListener listener;
  OVDebugClient client;
};

// Every frame that has arrived is read in one poll: a flood of stops or of
// frames nothing handles does not hold back the reply behind it. A poll
// ends at its budget of time; the next one goes on where it ended.
TEST(Client, APollReadsEveryFrameThatHasArrived) {
  // Time passes only where the test moves it.
  FakeClock clock;
  ClientOverPair pair;
  std::string stop = Text("breakpoint") + Text("/w/a.ov") + I32(3) + Text("main") + I32(1);
  std::string flood;
  for (int i = 0; i < 1000; ++i) flood += U32((uint32_t)stop.size()) + I32(DM_STOPPED) + stop;
  for (int i = 0; i < 1000; ++i) flood += U32(0) + I32(99);
  flood += U32(4) + I32(DM_STACK) + I32(0);
  pair.Write(flood);
  pair.client.Poll();
  ASSERT_EQ(pair.listener.events.size(), 1001u);
  EXPECT_EQ(pair.listener.events[999], "stopped breakpoint main /w/a.ov 3 1");
  EXPECT_EQ(pair.listener.events[1000], "stack 0");
  // Nothing more has come: the next poll reports nothing and waits for
  // nothing.
  pair.client.Poll();
  EXPECT_EQ(pair.listener.events.size(), 1001u);
  EXPECT_TRUE(pair.client.IsConnected());

  // Stops that take 10 ms each to report: a poll reads those of its 50 ms.
  pair.listener.events.clear();
  pair.listener.onStop = [&] { clock.Advance(10); };
  std::string stops;
  for (int i = 0; i < 12; ++i) stops += U32((uint32_t)stop.size()) + I32(DM_STOPPED) + stop;
  pair.Write(stops);
  std::vector<size_t> perPoll;
  for (int i = 0; i < 4; ++i) {
    size_t before = pair.listener.events.size();
    pair.client.Poll();
    perPoll.push_back(pair.listener.events.size() - before);
  }
  EXPECT_EQ(perPoll, (std::vector<size_t>{5, 5, 2, 0}));
}

// A frame longer than the bound ends the connection, and what was refused
// is told first, with the bound.
// A frame that stops half-way while the link stays open ends the
// connection at the frame deadline, and one that the peer's close cuts
// ends it at once; what was cut short, and how much of it came, is told
// first. A peer that closes between frames has ended, which is no fault to
// tell.
TEST(Client, AFrameCutShortIsSaidAtItsDeadlineOrAtTheClose) {
  const struct {
    const char* name;
    std::string bytes;
    bool peerCloses;
    // Told before the end; none: the whole frame is reported as it came.
    const char* told;
  } cases[] = {
      {"a value reply cut in its payload", U32(20) + I32(DM_VALUE) + "half", false,
       "refused a value reply of 20 bytes from the interpreter (type 14): it was not whole "
       "within 5000 ms; the connection is closed"},
      {"a frame cut in its header", U32(20) + std::string("\x0f\x00", 2), false,
       "refused a frame from the interpreter: its header was not whole within 5000 ms; the "
       "connection is closed"},
      {"a peer that closes in a payload", U32(20) + I32(DM_VALUE) + "half", true,
       "refused a value reply of 20 bytes from the interpreter (type 14): the link closed after "
       "4 of its 20 bytes; the connection is closed"},
      {"a peer that closes in a header", U32(20) + std::string("\x0f\x00", 2), true,
       "refused a frame from the interpreter: the link closed after 6 of its 8 header bytes; the "
       "connection is closed"},
      {"a peer that closes between frames", U32(4) + I32(DM_VALUE) + I32(0), true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    ClientOverPair pair;
    pair.Write(c.bytes);
    if (c.peerCloses) {
      close(pair.fds[1]);
      pair.fds[1] = -1;
    }
    long long start = clock.NowMs();
    pair.client.Poll();
    EXPECT_EQ(clock.NowMs() - start, c.peerCloses ? 0 : kFrameDeadlineMs);
    std::vector<std::string> expected = {c.told ? std::string("refused ") + c.told : "value",
                                         "close"};
    EXPECT_EQ(pair.listener.events, expected);
    EXPECT_FALSE(pair.client.IsConnected());
  }
}

TEST(Client, AFrameAboveTheBoundIsRefusedAndSaid) {
  const struct {
    const char* name;
    std::string header;
    const char* refused;
  } cases[] = {
      {"a value of 100 MB", U32(100000013) + I32(DM_VALUE), "a value reply of 100000013 bytes"},
      {"a stack", U32(OVDebugClient::kMaxPayload + 1) + I32(DM_STACK),
       "a stack reply of 67108865 bytes"},
      {"a negative length", I32(-1) + I32(DM_STOPPED), "a stop message of 4294967295 bytes"},
      {"an unknown type", U32(0x7fffffff) + I32(99), "a message of 2147483647 bytes"},
  };
  for (const auto& c : cases) {
    ClientOverPair pair;
    pair.Write(c.header + "some bytes");
    pair.client.Poll();
    ASSERT_EQ(pair.listener.events.size(), 2u) << c.name;
    EXPECT_EQ(pair.listener.events[0],
              std::string("refused refused ") + c.refused + " from the interpreter (type " +
                  std::to_string(c.header[4] | c.header[5] << 8) +
                  "): the bound of a frame is 67108864 bytes (64 MiB); the connection is closed")
        << c.name;
    EXPECT_EQ(pair.listener.events[1], "close") << c.name;
    EXPECT_FALSE(pair.client.IsConnected()) << c.name;
  }
}

// The listener's part in a query: the first reply of the awaited kind
// answers it (its value copied, merged into the node named, or its frames
// kept); replies of another kind, later ones, and replies while nothing
// waits are dropped, and the session counts those that came when no query
// awaited one (not the late reply of a query that missed its own).
TEST(Listener, AReplyAnswersOnlyTheQueryOfItsKind) {
  SessionScope scope;
  DebugSessionState& session = SessionState();
  OVDebug& listener = session.m_debug;
  PendingQuery& query = SessionExchange().Query();
  ReceivedFrames& frames = SessionExchange().Frames();
  auto value = [](int n) {
    DebugValue v;
    v.kind = DV_INT;
    v.payload.i = n;
    return v;
  };
  auto taken = [&] {
    std::string text = query.value ? Dump(query.value) : "none";
    FreeStoredValue(query.value);
    query.value = nullptr;
    return text;
  };
  // As a query of `kind` leaves it when it has just gone out.
  auto await = [&](QueryKind kind) {
    DebugSessionPeer::Owed(SessionExchange()).Sent(kind);
    query.answered = false;
    query.gotValue = false;
  };
  DebugValue five = value(5), six = value(6);
  std::string oneFrame = I32(1) + Text("a.ov") + Text("f") + I32(3) + Text("/a.ov");
  BufferReader reader(oneFrame.data(), (int)oneFrame.size());
  DebugStack stack(reader);

  // Nothing waits: every reply is dropped.
  listener.OnValue(&five);
  listener.OnNoValue();
  listener.OnStack(&stack);
  EXPECT_EQ(taken(), "none");
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(StrayReplies(), 3);
  OweNoReplies();

  // A value query: a stack does not answer it; the first value does, the
  // second (a doubled reply) is dropped.
  await(QUERY_VALUE);
  listener.OnStack(&stack);
  EXPECT_FALSE(query.answered);
  EXPECT_TRUE(frames.empty());
  listener.OnValue(&five);
  listener.OnValue(&six);
  listener.OnNoValue();
  EXPECT_TRUE(query.answered);
  EXPECT_TRUE(query.gotValue);
  EXPECT_EQ(taken(), "int 5");
  // The stack that came while the value was awaited may be its answer of
  // the wrong kind; the two replies after the answer came unasked.
  EXPECT_EQ(StrayReplies(), 2);
  OweNoReplies();
  // "No value" answers it with nothing.
  await(QUERY_VALUE);
  listener.OnNoValue();
  listener.OnValue(&six);
  EXPECT_TRUE(query.answered);
  EXPECT_FALSE(query.gotValue);
  EXPECT_EQ(taken(), "none");

  // A stack query: values do not answer it; the first stack does.
  await(QUERY_STACK);
  listener.OnValue(&five);
  listener.OnNoValue();
  EXPECT_FALSE(query.answered);
  listener.OnStack(&stack);
  listener.OnStack(&stack);
  EXPECT_TRUE(query.answered);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(taken(), "none");
  EXPECT_EQ(StrayReplies(), 2);
  // A late reply of a kind that missed one is the one owed.
  OweNoReplies();
  OweReply(QUERY_VALUE);
  listener.OnValue(&five);
  EXPECT_EQ(StrayReplies(), 0);
  EXPECT_FALSE(ReplyOwed(QUERY_VALUE));
  OweNoReplies();

  // A query that only brings the link in step keeps nothing; an overtaken
  // fetch neither.
  frames.clear();
  query.keep = false;
  await(QUERY_STACK);
  listener.OnStack(&stack);
  await(QUERY_VALUE);
  listener.OnValue(&five);
  EXPECT_TRUE(query.answered);
  query.keep = true;
  query.overtaken = true;
  await(QUERY_VALUE);
  listener.OnValue(&six);
  EXPECT_TRUE(query.answered);
  EXPECT_FALSE(query.gotValue);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(taken(), "none");
  query = PendingQuery();
}

// The real client that the session of the next test connects.
OVDebugClient* g_pLaunchClient = nullptr;
IDebugClient* GetLaunchClient(IDebug*) { return g_pLaunchClient; }

// A launch whose connection is made but whose handshake never ends, with
// the real client: at the handshake's deadline (counted on the session's
// fake clock) the launch fails with its cause, and the peer sees the link
// closed. The process host starts nothing: the peer is the test's.
TEST(LaunchHandshake, FailsWithItsCauseAndClosesTheLink) {
  struct Case {
    const char* name;
    // The fake without a greeting, or a bare listening socket of the test
    // (another program on the port, after the interpreter has ended).
    bool fake;
    const char* cause;
  };
  const Case cases[] = {
      {"an interpreter that never greets", true, "no handshake on 127.0.0.1:%d within 3 s"},
      {"another program on the port", false,
       "another program listens on 127.0.0.1:%d: it completed no handshake within 3 s, and "
       "/opt/ov/orvane ended with exit status 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionScope session;
    OVDebugThread worker;
    worker.InitHandleMap();
    OVDebugClient client(&SessionListener());
    g_pLaunchClient = &client;
    UseClientSource(GetLaunchClient);
    UseClient(nullptr);
    NoInterpreter();
    session.host.reapable = !c.fake;
    session.host.endStatus = 3 << 8;

    std::unique_ptr<FakeInterpreter> fake;
    int listener = -1, port = 0;
    if (c.fake) {
      fake.reset(new FakeInterpreter(kScript, R"({"fault": "no-hello"})"));
      ASSERT_TRUE(fake->WaitListening());
      port = fake->port();
    } else {
      listener = SocketListen("127.0.0.1", 0, 1);
      port = SocketLocalPort(listener);
    }
    long long start = session.clock.NowMs();
    worker.DispatchText(
        (R"({"seq":5,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":)" +
         std::to_string(port) + "}}")
            .c_str());
    // Connected at the first attempt, then the handshake's whole deadline.
    EXPECT_EQ(session.clock.NowMs() - start, kHandshakeDeadlineMs);
    char cause[256];
    snprintf(cause, sizeof cause, c.cause, port);
    std::vector<std::string> out = session.Messages();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(
        out[0],
        R"({"type":"response","success":false,"seq":1,"request_seq":5,"message":"orvane version is too low. ()" +
            std::string(cause) + R"x()","command":"launch"})x");
    EXPECT_FALSE(client.IsConnected());
    if (c.fake) {
      // The fake, which only listened on, sees the end of the link.
      EXPECT_EQ(fake->Wait(), 0);
      EXPECT_NE(fake->Log().find(R"("what":"peer closed")"), std::string::npos) << fake->Log();
    } else {
      int accepted = SocketAccept(listener, 1000);
      ASSERT_GE(accepted, 0);
      char byte;
      EXPECT_EQ(SocketRecv(accepted, &byte, 1, 1000), 0);
      SocketClose(accepted);
      SocketClose(listener);
    }
    g_pLaunchClient = nullptr;
  }
}

// The session with a real client connected to the fake, on the system's
// clock.
class SessionWithFake : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pClock = SystemClock();
    NoInterpreter();
    NoStopYet();
    ForgetReceivedFrames();
  }
  void TearDown() override {
    m_client.Close();
    FreeStoredValue(TakeQueryValue());
    ForgetReceivedFrames();
  }

  // Starts the fake and connects the session's client to it.
  void Start(const std::string& scenario) {
    m_fake.reset(new FakeInterpreter(kScript, scenario));
    ASSERT_TRUE(m_fake->WaitListening());
    ASSERT_TRUE(m_client.Connect("127.0.0.1", m_fake->port()));
    ASSERT_TRUE(SessionReady());
    UseClient(&m_client);
    // As a launch leaves it: the script may be let run once.
    SetConfigurationOpen(true);
  }
  // Polls as the worker does after each wake-up until the session has written a
  // message with this text.
  bool PollFor(const std::string& text) {
    for (long long end = NowMs() + 10000; NowMs() < end;) {
      g_DebugSession.Poll();
      for (const std::string& m : m_messages = m_session.Messages())
        if (m.find(text) != std::string::npos) return true;
      usleep(5000);
    }
    return false;
  }
  // A query as the session asks it.
  bool AskValue(const std::string& expression) {
    return AskSession(QUERY_VALUE, "evaluate \"" + expression + "\"",
                      [&] { return m_client.Evaluate(expression.c_str(), 0, true); });
  }
  bool AskStack() {
    return AskSession(QUERY_STACK, "the stack query", [&] { return m_client.GetStack(); });
  }
  std::string TakenValue() {
    StoredValue* value = TakeQueryValue();
    std::string text = value ? Dump(value) : "none taken";
    FreeStoredValue(value);
    return text;
  }

  SessionScope m_session;
  std::unique_ptr<FakeInterpreter> m_fake;
  OVDebugClient m_client{&SessionListener()};
  std::vector<std::string> m_messages;
};

TEST_F(SessionWithFake, SetBreakpointsClearsThenAddsOnePerLine) {
  ASSERT_NO_FATAL_FAILURE(Start("{}"));
  Source source;
  source.path = m_fake->script();
  std::vector<Breakpoint> lines(2);
  lines[0].line = 3;
  lines[1].line = 5;
  g_DebugSession.SetBreakpoints(source, lines);
  lines.erase(lines.begin());
  g_DebugSession.SetBreakpoints(source, lines);
  g_DebugSession.SetBreakpoints(source, {});
  g_DebugSession.SetBreakpoints(source, {lines[0]});
  // The replaced breakpoint at line 3 is gone: the script stops at line 5.
  g_DebugSession.ConfigurationDone();
  ASSERT_TRUE(PollFor(R"("event":"stopped")"));
  EXPECT_EQ(LastStopLine(), 5);
  const std::string& path = m_fake->script();
  std::vector<std::string> expected = {
      "HELLO 0",
      "CLEAR_BREAKPOINTS " + path,
      "ADD_BREAKPOINT " + path + " 3",
      "ADD_BREAKPOINT " + path + " 5",
      "CLEAR_BREAKPOINTS " + path,
      "ADD_BREAKPOINT " + path + " 5",
      "CLEAR_BREAKPOINTS " + path,
      "CLEAR_BREAKPOINTS " + path,
      "ADD_BREAKPOINT " + path + " 5",
      "CONTINUE",
  };
  EXPECT_EQ(ReceivedByFake(*m_fake), expected);
}

TEST_F(SessionWithFake, AMissedReplyCostsItsOwnQueryAndIsSaid) {
  // The first reply comes only after the wait for it has given up: the fake
  // holds it back until the next query.
  ASSERT_NO_FATAL_FAILURE(Start(R"({"afterHandshake": "stop", "values": [{"a": 1, "b": 2}],
            "fault": {"kind": "held-reply", "on": 1}})"));
  ASSERT_TRUE(PollFor(R"("event":"stopped")"));
  {
    FakeClock clock;
    long long start = clock.NowMs();
    EXPECT_FALSE(AskValue("a"));
    // At the deadline, not before and not past it.
    EXPECT_EQ(clock.NowMs() - start, kReplyDeadlineMs);
  }
  EXPECT_TRUE(ReplyOwed(QUERY_VALUE));
  EXPECT_EQ(TakenValue(), "none taken");
  std::vector<std::string> out = m_session.Messages();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("output":"ovdebug: no reply to evaluate \"a\" within 3000 ms\n",)"
                        R"("category":"stderr")"),
            std::string::npos)
      << out[0];
  // A stack query goes out first: the late value of "a" comes ahead of its
  // reply and answers nobody; the link is said to be back in step, and "b"
  // gets its own value, at once.
  long long start = NowMs();
  EXPECT_TRUE(AskValue("b"));
  EXPECT_LT(NowMs() - start, kReplyDeadlineMs);
  EXPECT_FALSE(ReplyOwed(QUERY_VALUE));
  EXPECT_EQ(TakenValue(), "int 2");
  out = m_session.Messages();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("output":"ovdebug: the link to the interpreter is back in step\n",)"),
            std::string::npos)
      << out[0];
  EXPECT_TRUE(AskValue("a"));
  EXPECT_EQ(TakenValue(), "int 1");
  std::vector<std::string> sent = ReceivedByFake(*m_fake);
  std::vector<std::string> queries(sent.end() - 4, sent.end());
  EXPECT_EQ(queries, (std::vector<std::string>{"EVALUATE", "GET_STACK", "EVALUATE", "EVALUATE"}));
  EXPECT_TRUE(m_session.Messages().empty());
}

// The system's clock, recording how the session waits: its pauses and the
// descriptors and times of its waits.
class WaitRecorder : public Clock {
 public:
  WaitRecorder() : m_restore(g_pClock) { g_pClock = this; }
  void Sleep(int ms) override {
    if (ms > 0) pauses.push_back(ms);
    Clock::Sleep(ms);
  }
  int Poll(struct pollfd* fds, nfds_t count, int timeoutMs) override {
    for (nfds_t i = 0; i < count; ++i)
      if (fds[i].fd == watched && timeoutMs > longestWaitMs) longestWaitMs = timeoutMs;
    return Clock::Poll(fds, count, timeoutMs);
  }
  int watched = -1;
  int longestWaitMs = 0;
  std::vector<int> pauses;

 private:
  Restore<Clock*> m_restore;
};

TEST_F(SessionWithFake, AReplyEndsTheWaitTheMomentItArrives) {
  ASSERT_NO_FATAL_FAILURE(Start(R"({"afterHandshake": "stop", "values": [{"a": 1}]})"));
  ASSERT_TRUE(PollFor(R"("event":"stopped")"));
  for (int i = 0; i < 5; ++i) {
    WaitRecorder clock;
    clock.watched = m_client.m_socket;
    EXPECT_TRUE(AskValue("a"));
    EXPECT_EQ(TakenValue(), "int 1");
    // No pause: the wait watches the link for the time left of the reply's
    // deadline (the reply may have come before the wait began).
    EXPECT_TRUE(clock.pauses.empty());
    EXPECT_TRUE(clock.longestWaitMs == 0 || clock.longestWaitMs > kReplyDeadlineMs / 2)
        << clock.longestWaitMs;
  }
  EXPECT_TRUE(m_session.Messages().empty());
}

TEST_F(SessionWithFake, AStopInsideAWaitIsAnnouncedAtOnceAndTheWaitGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Start(R"({"afterHandshake": "stop", "thread": 4, "values": [{"a": 1}],
            "fault": {"kind": "stop-before-reply", "on": 1}})"));
  ASSERT_TRUE(PollFor(R"("event":"stopped")"));
  EXPECT_TRUE(AskValue("a"));
  EXPECT_EQ(TakenValue(), "int 1");
  std::vector<std::string> out = m_session.Messages();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("event":"stopped","body":{"threadId":4)"), std::string::npos) << out[0];
}

// A stop already waiting on the link when an evaluate goes out is read
// before the query is sent: it is announced as a stop, the fetch meant for
// the stop it ended does not go out, and the next evaluate gets its own
// reply.
TEST_F(SessionWithFake, AStopWaitingOnTheLinkIsReadBeforeAQueryGoesOut) {
  ValueStateScope values;
  ASSERT_NO_FATAL_FAILURE(
      Start(R"({"afterHandshake": "stop", "thread": 4, "values": [{"a": 1}]})"));
  // The stop has arrived, unread.
  ASSERT_EQ(SocketWaitReadable(m_client.m_socket, 10000), 1);
  int frameId = GiveFrameIds(1);
  EvaluateResult first;
  g_DebugSession.EvaluateExpression("a", frameId, first);
  EXPECT_EQ(first.result, "unknow");
  std::vector<std::string> out = m_session.Messages();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("event":"stopped","body":{"threadId":4)"), std::string::npos) << out[0];
  EXPECT_FALSE(ReplyOwed(QUERY_VALUE));
  EvaluateResult second;
  g_DebugSession.EvaluateExpression("a", frameId, second);
  EXPECT_EQ(second.result, "1");
  // One query went out: the second evaluate's.
  std::vector<std::string> sent = ReceivedByFake(*m_fake);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "EVALUATE"), 1);
  EXPECT_TRUE(m_session.Messages().empty());
}

// A reply whose interpreter closes the link half-way: the wait ends at
// once with nothing found, and how much of the reply came is said before
// the session ends.
TEST_F(SessionWithFake, ALostConnectionEndsAWaitWithNothingFound) {
  ASSERT_NO_FATAL_FAILURE(Start(R"({"afterHandshake": "stop", "fault": "close-mid-frame"})"));
  ASSERT_TRUE(PollFor(R"("event":"stopped")"));
  EXPECT_FALSE(AskStack());
  EXPECT_FALSE(m_client.IsConnected());
  EXPECT_TRUE(g_DebugSession.ReceivedStack().empty());
  std::vector<std::string> out = m_session.Messages();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_TRUE(std::regex_search(
      out[0], std::regex(R"("output":"ovdebug: refused a stack reply of [0-9]+ bytes from the )"
                         R"(interpreter \(type 15\): the link closed after [0-9]+ of its [0-9]+ )"
                         R"(bytes; the connection is closed\\n","category":"stderr")")))
      << out[0];
  EXPECT_NE(out[1].find(R"("output":"ovdebug: the link to the interpreter closed\n")"),
            std::string::npos)
      << out[1];
  EXPECT_NE(out[2].find(R"("event":"terminated")"), std::string::npos) << out[2];
  // Nothing connected: the next query ends at once.
  EXPECT_FALSE(AskStack());
}

// A reply the fake cuts half-way, keeping the link open: at the frame
// deadline the link is closed, and the user is told why before the session
// ends.
TEST_F(SessionWithFake, AReplyCutShortIsSaidBeforeTheSessionEnds) {
  ASSERT_NO_FATAL_FAILURE(
      Start(R"({"afterHandshake": "stop", "values": [{"a": 1}], "fault": "cut-reply"})"));
  ASSERT_TRUE(PollFor(R"("event":"stopped")"));
  // What the fake sends of its reply is there before the poll reads it.
  ASSERT_TRUE(m_client.Evaluate("a", 0, true));
  ASSERT_EQ(SocketWaitReadable(m_client.m_socket, 10000), 1);
  {
    FakeClock clock;
    g_DebugSession.Poll();
  }
  EXPECT_FALSE(m_client.IsConnected());
  std::vector<std::string> out = m_session.Messages();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[0].find(R"("output":"ovdebug: refused a value reply of 12 bytes from the )"
                        R"(interpreter (type 14): it was not whole within 5000 ms; the connection )"
                        R"(is closed\n","category":"stderr")"),
            std::string::npos)
      << out[0];
  EXPECT_NE(out[1].find(R"("output":"ovdebug: the link to the interpreter closed\n")"),
            std::string::npos)
      << out[1];
  EXPECT_NE(out[2].find(R"("event":"terminated")"), std::string::npos) << out[2];
  EXPECT_EQ(m_fake->Wait(), 0);
}

// Replies nobody asked for: at most the one query they come into takes one
// for its answer (the wire has no query ids: the first doubtful answer
// cannot always be caught); the reply that then comes unawaited has the
// next query bring the link in step first, and it is said. Every later
// query gets its own answer.
TEST_F(SessionWithFake, RepliesNoQueryAwaitedCostAtMostOneAnswerAndAreSaid) {
  const struct {
    const char* name;
    const char* fault;
  } cases[] = {
      // a's reply comes again, ahead of b's: b takes it.
      {"a late duplicate", R"({"kind": "late-duplicate", "on": 1})"},
      // After a's reply: b's query may go out before them.
      {"a stream of 20,000 stray values", R"({"kind": "stray-values", "on": 1, "count": 20000})"},
  };
  const std::vector<std::string> own = {"int 1", "int 2", "int 3", "int 4"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start(R"({"afterHandshake": "stop",
        "values": [{"a": 1, "b": 2, "c": 3, "d": 4}], "fault": )" +
                                  std::string(c.fault) + "}"));
    ASSERT_TRUE(PollFor(R"("event":"stopped")"));
    int wrong = 0;
    for (size_t i = 0; i < own.size(); ++i) {
      const std::string expression(1, (char)('a' + i));
      EXPECT_TRUE(AskValue(expression)) << expression;
      std::string answer = TakenValue();
      if (answer != own[i]) ++wrong;
      // From the third query on, the link is in step.
      if (i >= 2) {
        EXPECT_EQ(answer, own[i]) << expression;
      }
    }
    EXPECT_LE(wrong, 1);
    // What was dropped is said, and then that the link is back in step.
    std::vector<std::string> out = m_session.Messages();
    ASSERT_EQ(out.size(), 2u);
    const std::string said =
        R"(repl(y|ies) from the interpreter that no query awaited; the link )"
        R"(is brought back in step before evaluate \\"[bc]\\"\\n","category":"stderr")";
    EXPECT_TRUE(
        std::regex_search(out[0], std::regex(R"("output":"ovdebug: dropped [0-9]+ )" + said)))
        << out[0];
    EXPECT_NE(out[1].find(R"("output":"ovdebug: the link to the interpreter is back in step\n",)"),
              std::string::npos)
        << out[1];
    // One stack query brought the link in step, before b's or c's.
    std::vector<std::string> sent = ReceivedByFake(*m_fake);
    std::vector<std::string> queries(sent.end() - 5, sent.end());
    EXPECT_EQ(std::count(queries.begin(), queries.end(), "GET_STACK"), 1);
    EXPECT_EQ(queries[0], "EVALUATE");
    EXPECT_EQ(queries[4], "EVALUATE");
    EXPECT_EQ(queries[3], "EVALUATE");
    m_client.Close();
    m_session.Messages();
    m_fake.reset();
  }
}

}  // namespace
