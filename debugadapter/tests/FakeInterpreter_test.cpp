// The fake interpreter on its own, through the adapter's framing, buffers
// and decoders: what every later test of the adapter relies on.
#include "FakeInterpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "BufferReader.h"
#include "DebugMessageType.h"
#include "DebugStack.h"
#include "DebugValue.h"
#include "DebugValueDump.h"

namespace {

const char kScript[] = "var a = 1\nvar m = {}\nprint(a)\nf(m)\nprint(m)\n";

// Receives HELLO, answers it and receives READY.
void Handshake(FakeInterpreter& fake) {
  ASSERT_TRUE(fake.Connect());
  ASSERT_EQ(fake.Receive(), DM_HELLO);
  ASSERT_TRUE(fake.Send(DM_HELLO));
  ASSERT_EQ(fake.Receive(), DM_READY);
}

// Sends the query for `expr` at `level`, as the adapter words it.
bool SendEvaluate(FakeInterpreter& fake, const char* expr, int level) {
  BufferWriter w;
  w.WriteString(expr);
  w.WriteInt32(level);
  w.WriteInt32(1);
  return fake.Send(DM_EVALUATE, w);
}

std::string Evaluate(FakeInterpreter& fake, const char* expr, int level) {
  EXPECT_TRUE(SendEvaluate(fake, expr, level));
  int type = fake.Receive();
  if (type == DM_NO_VALUE) return "no value";
  if (type != DM_VALUE) return "type " + std::to_string(type);
  BufferReader r(fake.client.m_recvBuffer, fake.client.m_recvLen);
  DebugValue* v = ReadDebugValue(r);
  std::string out = Dump(v);
  FreeDebugValue(v);
  return out;
}

TEST(FakeInterpreter, ServesABreakpointAStopAStackAndValues) {
  FakeInterpreter fake(kScript, R"({
    "walk": [1, 2, 3, 4, 5],
    "thread": 7,
    "output": {"3": {"stdout": "1\n"}},
    "stops": {"4": {
      "frames": [{"func": "f", "line": 4}, {"func": "main", "line": 9, "path": "lib.ov"}],
      "values": [
        {"a": 5, "m": {"map": [[3, "k", {"array": [1, 2], "contents": false}]]},
         "m<3>": {"array": [1, {"uint": 4294967295}]},
         "p": {"class": "Point", "members": [["x", 1], ["y", 2.5]], "order": [1, 0]},
         "b": {"bytearray": [1, 2, 255], "readPos": 1, "maxLen": 8},
         "j": {"json": "{\"k\":true}"}, "t": {"jsontext": "[1]"}, "f": {"function": "g"},
         "n": {"int64": -9}, "e": {"list": [], "count": 0}, "l": {"linked": 3}},
        {"a": "outer"}]}}
  })");
  Handshake(fake);
  BufferWriter clear;
  clear.WriteString(fake.script().c_str());
  ASSERT_TRUE(fake.Send(DM_CLEAR_BREAKPOINTS, clear));
  BufferWriter add;
  add.WriteString(fake.script().c_str());
  add.WriteInt32(4);
  ASSERT_TRUE(fake.Send(DM_ADD_BREAKPOINT, add));
  ASSERT_TRUE(fake.Send(DM_CONTINUE));

  ASSERT_EQ(fake.Receive(), DM_STOPPED);
  {
    BufferReader r(fake.client.m_recvBuffer, fake.client.m_recvLen);
    EXPECT_STREQ(r.ReadString(), "breakpoint");
    EXPECT_EQ(std::string(r.ReadString()), fake.script());
    EXPECT_EQ(r.ReadInt32(), 4);
    EXPECT_STREQ(r.ReadString(), "main");
    EXPECT_EQ(r.ReadInt32(), 7);  // the thread id
  }

  ASSERT_TRUE(fake.Send(DM_GET_STACK));
  ASSERT_EQ(fake.Receive(), DM_STACK);
  {
    BufferReader r(fake.client.m_recvBuffer, fake.client.m_recvLen);
    DebugStack stack(r);
    ASSERT_EQ(stack.GetCount(), 2);
    DebugStackFrame f;
    ASSERT_TRUE(stack.GetFrame(0, &f));
    EXPECT_STREQ(f.funcName, "f");
    EXPECT_EQ(f.line, 4);
    EXPECT_STREQ(f.sourceName, "main.ov");
    EXPECT_EQ(std::string(f.sourcePath), fake.script());
    ASSERT_TRUE(stack.GetFrame(1, &f));
    EXPECT_STREQ(f.funcName, "main");
    EXPECT_STREQ(f.sourceName, "lib.ov");
  }

  struct Case {
    const char* expr;
    int level;
    const char* expected;
  } cases[] = {
      {"a", 0, "int 5"},
      {"a", 1, "string \"outer\""},
      {"m", 0, "map 1 {3: string \"k\" => array 2}"},
      {"m<3>", 0, "array 2 [int 1, uint 4294967295]"},
      {"p", 0, "class Point 2 {x: int 1, y: float 2.5}"},
      {"b", 0, "bytearray max=8 read=1 write=3 le [1,2,255]"},
      {"j", 0, "json {\"k\":true}"},
      {"t", 0, "jsontext [1]"},
      {"f", 0, "function g"},
      {"n", 0, "int64 -9"},
      {"e", 0, "list 0"},
      {"l", 0,
       "class Node 2 {value: int 1, next: class Node 2 {value: int 2, next: class Node 2 {value: "
       "int 3, next: none}}}"},
      // A linked list answers its access paths.
      {"l.next.next", 0, "class Node 2 {value: int 3, next: none}"},
      {"l.next.next.next", 0, "none"},
      {"l.next.next.next.next", 0, "no value"},
      {"l.nex", 0, "no value"},
      {"a.next", 0, "no value"},
      {"nothing", 0, "no value"},
      {"a", 2, "no value"},
  };
  for (const Case& c : cases) EXPECT_EQ(Evaluate(fake, c.expr, c.level), c.expected) << c.expr;

  ASSERT_TRUE(fake.Send(DM_NEXT));
  ASSERT_EQ(fake.Receive(), DM_STOPPED);
  ASSERT_TRUE(fake.Send(DM_CONTINUE));
  EXPECT_EQ(fake.Receive(), -1);  // the end of the script closes the connection
  EXPECT_EQ(fake.Wait(), 0);
  EXPECT_EQ(fake.Read("stdout"), "1\n");
  std::string log = fake.Log();
  EXPECT_NE(log.find("\"stdin\":\"/dev/null\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"-code=main.ov\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"type\":\"ADD_BREAKPOINT\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"line\":4"), std::string::npos) << log;
  EXPECT_NE(log.find("\"expr\":\"m<3>\""), std::string::npos) << log;
}

TEST(FakeInterpreter, FaultModes) {
  {
    // READY comes first and is to be passed over.
    FakeInterpreter fake(kScript, R"({"fault": "ready-before-hello"})");
    ASSERT_TRUE(fake.Connect());
    EXPECT_EQ(fake.Receive(), DM_READY);
    EXPECT_EQ(fake.Receive(), DM_HELLO);
    ASSERT_TRUE(fake.Send(DM_HELLO));
    EXPECT_EQ(fake.Receive(), DM_READY);
  }
  {
    // A length above the bound ends the connection for the adapter.
    FakeInterpreter fake(kScript, R"({"fault": {"kind": "huge-length", "at": "hello"}})");
    ASSERT_TRUE(fake.Connect());
    EXPECT_EQ(fake.Receive(), -1);
  }
  {
    FakeInterpreter fake(kScript,
                         R"({"fault": {"kind": "close-mid-frame"}, "afterHandshake": "stop"})");
    Handshake(fake);
    EXPECT_EQ(fake.Receive(), DM_STOPPED);
    ASSERT_TRUE(fake.Send(DM_GET_STACK));
    EXPECT_EQ(fake.Receive(), -1);
    EXPECT_EQ(fake.Wait(), 0);
  }
  {
    // A stop overtakes the reply; a doubled reply comes twice.
    FakeInterpreter fake(kScript, R"({"fault": {"kind": "stop-before-reply", "on": 2},
                                      "afterHandshake": "stop", "values": [{"a": 1}]})");
    Handshake(fake);
    EXPECT_EQ(fake.Receive(), DM_STOPPED);
    EXPECT_EQ(Evaluate(fake, "a", 0), "int 1");
    ASSERT_TRUE(SendEvaluate(fake, "a", 0));
    EXPECT_EQ(fake.Receive(), DM_STOPPED);
    EXPECT_EQ(fake.Receive(), DM_VALUE);
  }
  {
    // A held reply goes out once the next query has come, ahead of its reply.
    FakeInterpreter fake(kScript, R"({"fault": {"kind": "held-reply", "on": 1},
                                      "afterHandshake": "stop", "values": [{"a": 1, "m": 2}]})");
    Handshake(fake);
    EXPECT_EQ(fake.Receive(), DM_STOPPED);
    ASSERT_TRUE(SendEvaluate(fake, "a", 0));
    EXPECT_EQ(Evaluate(fake, "m", 0), "int 1");
    EXPECT_EQ(fake.Receive(), DM_VALUE);
    // In the log: a's value is sent after m's query has come.
    std::string log = fake.Log();
    size_t secondQuery = log.find(R"("expr":"m")");
    size_t heldSent = log.find(R"({"what":"a","type":"VALUE","event":"send"})");
    ASSERT_NE(secondQuery, std::string::npos) << log;
    ASSERT_NE(heldSent, std::string::npos) << log;
    EXPECT_LT(secondQuery, heldSent) << log;
  }
  {
    // Every frame one byte at a time; the value is kept small, so that the
    // frame is whole within the frame deadline also on a loaded machine.
    FakeInterpreter fake(kScript, R"({"fault": "byte-at-a-time", "afterHandshake": "stop",
                                      "values": [{"d": {"deep": 20, "leaf": 4}}]})");
    Handshake(fake);
    EXPECT_EQ(fake.Receive(), DM_STOPPED);
    std::string deep = Evaluate(fake, "d", 0);
    EXPECT_EQ(deep.substr(0, 10), "array 1 [a");
    EXPECT_NE(deep.find("int 4"), std::string::npos);
  }
  {
    FakeInterpreter fake(kScript, R"({"afterHandshake": "stop",
                                      "values": [{"d": {"deep": 300, "leaf": 4}}]})");
    Handshake(fake);
    EXPECT_EQ(fake.Receive(), DM_STOPPED);
    std::string deep = Evaluate(fake, "d", 0);
    EXPECT_EQ(deep.substr(0, 10), "array 1 [a");
    // Cut at the depth bound: the array there comes without its item.
    EXPECT_NE(deep.find("[array 1]"), std::string::npos);
    EXPECT_EQ(deep.find("int 4"), std::string::npos);
  }
}

// The faults that send what nobody asked for, in the order they come.
TEST(FakeInterpreter, RepliesOfTheOtherKindAndFloods) {
  const struct {
    const char* name;
    const char* fault;
    int query;  // DM_EVALUATE of "a" or DM_GET_STACK
    std::vector<int> received;
  } cases[] = {
      {"a stack for an evaluation", R"({"kind": "other-kind-reply"})", DM_EVALUATE, {DM_STACK}},
      {"a value for a stack query", R"({"kind": "other-kind-reply"})", DM_GET_STACK, {DM_VALUE}},
      {"unsolicited replies after the reply",
       R"({"kind": "unsolicited-replies", "count": 4})",
       DM_EVALUATE,
       {DM_VALUE, DM_VALUE, DM_NO_VALUE, DM_STACK, DM_VALUE}},
      {"unknown frames before the reply",
       R"({"kind": "unknown-frames", "count": 3})",
       DM_GET_STACK,
       {99, 99, 99, DM_STACK}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeInterpreter fake(kScript, std::string(R"({"afterHandshake": "stop", "values": [{"a": 1}],
                                                  "fault": )") +
                                      c.fault + "}");
    Handshake(fake);
    EXPECT_EQ(fake.Receive(), DM_STOPPED);
    ASSERT_TRUE(c.query == DM_EVALUATE ? SendEvaluate(fake, "a", 0) : fake.Send(DM_GET_STACK));
    std::vector<int> received;
    for (size_t i = 0; i < c.received.size(); ++i) received.push_back(fake.Receive());
    EXPECT_EQ(received, c.received);
    // Nothing more: the next query is answered as usual.
    EXPECT_EQ(Evaluate(fake, "a", 0), "int 1");
  }
  {
    // The first stop announced three times; a text repeated.
    FakeInterpreter fake(kScript, R"({"afterHandshake": "stop",
                                      "values": [{"s": {"string": "ab", "repeat": 3}}],
                                      "fault": {"kind": "repeat-stop", "count": 3}})");
    Handshake(fake);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fake.Receive(), DM_STOPPED);
    EXPECT_EQ(Evaluate(fake, "s", 0), "string \"ababab\"");
  }
}

TEST(FakeInterpreter, RunsToTheEndWithoutBreakpoints) {
  FakeInterpreter fake(kScript, R"({"afterHandshake": "run", "output": {"1": {"stdout": "a"},
                                    "5": {"stdout": "b"}}})");
  Handshake(fake);
  EXPECT_EQ(fake.Receive(), -1);
  EXPECT_EQ(fake.Wait(), 0);
  EXPECT_EQ(fake.Read("stdout"), "ab");
}

}  // namespace
