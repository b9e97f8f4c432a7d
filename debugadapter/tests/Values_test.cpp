// Rendering of stored values, and "evaluate" and "variables" against a
// client that answers from a script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DebugSessionPeer.h"
#include "Json.h"
#include "OVDebugThread.h"
#include "StoredValue.h"
#include "ValueStubs.h"
#include "WireBytes.h"

namespace {

StoredValue* Stored(const std::string& bytes) {
  BufferReader reader(bytes.data(), (int)bytes.size());
  DebugValue* value = ReadDebugValue(reader);
  StoredValue* node = CopyDebugValue(value);
  FreeDebugValue(value);
  return node;
}

// Wire values for the fixtures.
std::string Map(const std::string& entries, int count, int flag = 1) {
  return Object("Map", I32(count) + entries, flag);
}
std::string Entry(int64_t id, const std::string& key, const std::string& value) {
  return I64(id) + key + value;
}
std::string Array(const std::string& items, int count, int flag = 1) {
  return Object("Array", I32(count) + items, flag);
}
std::string List(const std::string& items, int count) { return Object("List", I32(count) + items); }
std::string Bytes(int maxLen, int writePos, int readPos, bool le, const std::string& data) {
  return Object("ByteArray", I32(maxLen) + I32(writePos) + I32(readPos) + I32(le) + Block(data));
}
std::string Function(const std::string& name) { return Head(6) + Text(name); }
std::string Float(float f) { return Head(2) + F32(f); }
// An object of class "Point" with x = 1 and y = "b".
std::string Point() {
  return Object("Point", I32(2) + Text("x") + I32(0) + Text("y") + I32(1) + Int(1) + Str("b"), 0);
}

TEST(FormatVariable, RendersEveryKind) {
  SessionScope scope;
  ValueStateScope values;
  std::string longClass(300, 'C');
  struct Case {
    const char* name;
    std::string bytes;
    const char* value;
    const char* key;  // the text of the same node as a Map key
    bool expands;
  } cases[] = {
      {"none", Head(0), "null", "null", false},
      {"int", Int(-42), "-42", "-42", false},
      {"float", Float(2.5f), "2.5", "2.5", false},
      {"float of ten million", Float(1e7f), "1e+07", "1e+07", false},
      {"bool false", Head(3) + I32(0), "false", "false", false},
      {"bool 2 is true", Head(3) + I32(2), "true", "true", false},
      {"string, quotes not escaped", Str("a\"b\\n"), "\"a\"b\\n\"", "\"a\"b\\n\"", false},
      {"uint", Head(7) + U32(4294967295u), "4294967295", "4294967295", false},
      {"int64", Head(8) + I64(-9000000000LL), "-9000000000", "-9000000000", false},
      {"map without contents: the size announced", Map("", 3, 0), "Map (size=3)", "Map (size=3)",
       true},
      {"empty map", Map("", 0), "Map (size=0)", "Map (size=0)", true},
      {"array", Array(Int(1) + Int(2), 2), "Array (size=2)", "Array (size=2)", true},
      {"list", List(Int(1), 1), "List (size=1)", "List (size=1)", true},
      {"object", Point(), "Point", "Point", true},
      {"object with a long class name", Object(longClass, I32(0)), longClass.c_str(),
       longClass.c_str(), true},
      {"function", Function("f"), "function f", "unknow", false},
      {"bytearray", Bytes(64, 0, 0, true, ""), "ByteArray (size=64)", "ByteArray (size=64)", true},
      {"json object becomes a map", Object("Json", Text("{\"a\":1}")), "Map (size=1)",
       "Map (size=1)", true},
  };
  for (const Case& c : cases) {
    StoredValue* node = Stored(c.bytes);
    int next = SessionValues().NextReference();
    std::string type, value;
    int reference = SessionValues().FormatVariable(node, type, value, "p", false);
    EXPECT_EQ(type, "property") << c.name;
    EXPECT_EQ(value, c.value) << c.name;
    EXPECT_EQ(ValueStore::FormatValueText(node), c.key) << c.name;
    if (c.expands) {
      EXPECT_EQ(reference, next) << c.name;
      EXPECT_EQ(SessionValues().NextReference(), next + 1) << c.name;
      const VariableRef* ref = SessionValues().Find(reference);
      ASSERT_NE(ref, nullptr) << c.name;
      EXPECT_EQ(ref->path, "p") << c.name;
      EXPECT_EQ(ref->node, node) << c.name;
      // Rendered again: a fresh number; with the flag: the texts, no number.
      EXPECT_EQ(SessionValues().FormatVariable(node, type, value, "p", false), next + 1) << c.name;
      EXPECT_EQ(SessionValues().FormatVariable(node, type, value, "p", true), 0) << c.name;
      EXPECT_EQ(value, c.value) << c.name;
      EXPECT_EQ(SessionValues().NextReference(), next + 2) << c.name;
    } else {
      EXPECT_EQ(reference, 0) << c.name;
      EXPECT_EQ(SessionValues().NextReference(), next) << c.name;
    }
    SessionValues().Clear();
    FreeStoredValue(node);
  }
}

// One variable as "name = value (type) #reference".
std::string Line(JsonObject* v) {
  std::string name, value, type;
  JsonText(v->GetValue("name"), name);
  JsonText(v->GetValue("value"), value);
  JsonText(v->GetValue("type"), type);
  return name + " = " + value + " (" + type + ") #" +
         std::to_string(JsonIntMember(v, "variablesReference"));
}

class Values : public ::testing::Test {
 protected:
  void SetUp() override {
    m_worker.InitHandleMap();
    UseClient(&m_client);
    NoStopYet();
    // Two frames of a stack trace: ids 1 and 2 at levels 0 and 1.
    GiveFrameIds(2);
  }

  std::vector<std::string> Dispatch(const std::string& text) {
    m_worker.DispatchText(text.c_str());
    return m_session.Messages();
  }
  JsonRoot Answer(const std::string& request, const char* command) {
    std::vector<std::string> out = Dispatch(request);
    std::string last = out.empty() ? "" : out.back();
    JsonRoot root = Json::CreateJson(last.c_str());
    EXPECT_TRUE(root.m_pRoot) << request;
    if (!root.m_pRoot) return Json::CreateEmptyJson();
    std::string got;
    JsonText(root.m_pRoot->GetValue("command"), got);
    EXPECT_EQ(got, command) << last;
    EXPECT_EQ(root.m_pRoot->GetValue("success")->AsBool(), true) << last;
    return root;
  }

  // "result #reference" of an evaluate request with these arguments.
  std::string Evaluate(const std::string& arguments) {
    std::string request = R"({"seq":5,"type":"request","command":"evaluate")";
    if (!arguments.empty()) request += R"(,"arguments":)" + arguments;
    JsonRoot root = Answer(request + "}", "evaluate");
    JsonObject* body = root.m_pRoot->GetValue("body");
    if (!body) return "no body";
    std::string result;
    JsonText(body->GetValue("result"), result);
    return result + " #" + std::to_string(JsonIntMember(body, "variablesReference"));
  }
  std::string Evaluate(const std::string& expression, int frameId) {
    return Evaluate(R"({"expression":")" + expression + R"(","frameId":)" +
                    std::to_string(frameId) + "}");
  }
  // The reference of an evaluate answer (the number after '#').
  static int Reference(const std::string& answer) {
    return std::stoi(answer.substr(answer.rfind('#') + 1));
  }

  std::vector<std::string> Variables(int reference) {
    JsonRoot root = Answer(R"({"seq":6,"type":"request","command":"variables","arguments":{)"
                           R"("variablesReference":)" +
                               std::to_string(reference) + "}}",
                           "variables");
    std::vector<std::string> lines;
    JsonObject* body = root.m_pRoot->GetValue("body");
    JsonObject* list = body ? body->GetValue("variables") : nullptr;
    EXPECT_TRUE(list && list->m_type == JSON_ARR);
    if (!list || list->m_type != JSON_ARR) return lines;
    for (JsonObject* v : static_cast<JsonObjectArr*>(list)->m_array) lines.push_back(Line(v));
    return lines;
  }
  // The path behind a reference.
  static std::string PathOf(int reference) {
    const VariableRef* ref = SessionValues().Find(reference);
    return ref ? ref->path : "(none)";
  }

  SessionScope m_session;
  ValueStateScope m_values;
  ReplyClient m_client;
  OVDebugThread m_worker;
};

TEST_F(Values, EvaluateInAFrame) {
  // A frame that is not known (0 and a missing one included) answers "" and
  // 0 and asks nothing.
  const char* unknown[] = {"",
                           R"({})",
                           R"({"expression":"a"})",
                           R"({"expression":"a","frameId":0})",
                           R"({"expression":"a","frameId":99})",
                           R"({"expression":"a","frameId":"1"})"};
  for (const char* arguments : unknown) EXPECT_EQ(Evaluate(arguments), " #0") << arguments;
  EXPECT_TRUE(m_client.ops.empty());

  // Asked once in a frame, then answered from the cache.
  m_client.Value(Map(Entry(1, Str("k"), Int(2)), 1));
  EXPECT_EQ(Evaluate("m", 1), "Map (size=1) #1");
  int next = SessionValues().NextReference();
  EXPECT_EQ(Evaluate("m", 1), "Map (size=1) #1");
  EXPECT_EQ(SessionValues().NextReference(), next);
  m_client.Value(Int(5));
  EXPECT_EQ(Evaluate("a", 1), "5 #0");
  EXPECT_EQ(Evaluate("a", 1), "5 #0");
  std::vector<std::string> expected = {"evaluate m @0", "evaluate a @0"};
  EXPECT_EQ(m_client.ops, expected);
  // An unknown frame changes nothing either.
  EXPECT_EQ(Evaluate("m", 7), " #0");
  EXPECT_EQ(Variables(1), std::vector<std::string>{"[\"k\"] = 2 (property) #0"});

  // Another frame (another level) drops the values and the references.
  m_client.Value(Str("outer"));
  EXPECT_EQ(Evaluate("a", 2), "\"outer\" #0");
  EXPECT_EQ(m_client.ops.back(), "evaluate a @1");
  EXPECT_TRUE(Variables(1).empty());
  // Back in frame 1: asked again, with a new reference.
  m_client.Value(Map(Entry(1, Str("k"), Int(2)), 1));
  EXPECT_EQ(Evaluate("m", 1), "Map (size=1) #2");
  EXPECT_EQ(m_client.ops.back(), "evaluate m @0");
  EXPECT_EQ(m_client.ops.size(), 4u);

  // No value: "unknow", not cached.
  m_client.NoValue();
  EXPECT_EQ(Evaluate("zz", 1), "unknow #0");
  m_client.Value(Int(1));
  EXPECT_EQ(Evaluate("zz", 1), "1 #0");
  EXPECT_EQ(m_client.ops.size(), 6u);

  // After a stop the references from before list nothing and the numbers
  // go on.
  SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
  m_session.Messages();
  EXPECT_TRUE(Variables(2).empty());
  m_client.Value(Array(Int(1), 1));
  EXPECT_EQ(Evaluate("m", 1), "Array (size=1) #3");
}

// The cached evaluations belong to one frame id: two stack traces of one
// stop name the same level with two ids, and an expression evaluated under
// each is asked for each, not answered from the other's cache.
TEST_F(Values, TheCacheBelongsToOneFrameId) {
  // SetUp gave ids 1 and 2 (levels 0 and 1); a second trace gives 3 and 4.
  ASSERT_EQ(GiveFrameIds(2), 3);
  m_client.Value(Int(1));
  EXPECT_EQ(Evaluate("a", 1), "1 #0");
  m_client.Value(Int(2));
  EXPECT_EQ(Evaluate("a", 3), "2 #0");
  EXPECT_EQ(Evaluate("a", 3), "2 #0");
  EXPECT_EQ(m_client.ops, (std::vector<std::string>{"evaluate a @0", "evaluate a @0"}));
  EXPECT_TRUE(m_client.replies.empty());
}

TEST_F(Values, NothingConnectedAnswersNothingFoundAtOnce) {
  m_client.Value(Array(Array("", 4, 0), 1));
  std::string answer = Evaluate("a", 1);
  EXPECT_EQ(answer, "Array (size=1) #1");
  std::vector<std::string> element = Variables(1);
  EXPECT_EQ(element, std::vector<std::string>{"[0] = Array (size=4) (property) #2"});

  m_client.connected = false;
  EXPECT_EQ(Evaluate("b", 1), "unknow #0");
  EXPECT_EQ(Variables(2), std::vector<std::string>{"unknow = unknow (unknow) #0"});
  UseClient(nullptr);
  EXPECT_EQ(Evaluate("c", 1), "unknow #0");
  EXPECT_EQ(Variables(2), std::vector<std::string>{"unknow = unknow (unknow) #0"});
  // What is loaded lists without the interpreter.
  EXPECT_EQ(Variables(1).size(), 1u);
  EXPECT_EQ(SessionQuery().into, nullptr);
  EXPECT_EQ(m_client.ops.size(), 1u);
}

TEST_F(Values, AFetchThatRunsOutOfMemoryLeavesNoNodeForALaterReply) {
  m_client.Value(Array(Array("", 4, 0), 1));
  EXPECT_EQ(Evaluate("a", 1), "Array (size=1) #1");
  EXPECT_EQ(Variables(1), std::vector<std::string>{"[0] = Array (size=4) (property) #2"});
  // Expanding the element fetches it, and memory runs short as the query
  // goes out: the request is refused, and the fetch is over.
  m_client.noMemory = true;
  testing::internal::CaptureStderr();
  std::vector<std::string> out = Dispatch(
      R"({"seq":7,"type":"request","command":"variables","arguments":{"variablesReference":2}})");
  testing::internal::GetCapturedStderr();
  m_client.noMemory = false;
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out.back().find(R"("request_seq":7,"message":"no memory to hold the request")"),
            std::string::npos)
      << out.back();
  EXPECT_EQ(SessionQuery().into, nullptr);
  EXPECT_FALSE(SessionQuery().fetching);
  // The next expansion fetches it as usual.
  m_client.Value(Array(Int(5), 1));
  EXPECT_EQ(Variables(2), std::vector<std::string>{"[0] = 5 (property) #0"});
}

TEST_F(Values, ListingsNameAndPathEveryChild) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> children;
    std::vector<std::string> paths;  // of the children that expand, in order
  };
  const Case cases[] = {
      {"map: keys in brackets, paths by entry id",
       Map(Entry(11, Str("x"), Int(1)) + Entry(12, Str("y"), Map("", 2, 0)) +
               Entry(-3, Int(5), Array("", 0)) + Entry(4, Function("g"), Function("h")) +
               Entry(5, Point(), Head(0)),
           5),
       {"[\"x\"] = 1 (property) #0", "[\"y\"] = Map (size=2) (property) #2",
        "[5] = Array (size=0) (property) #3", "[unknow] = function h (property) #0",
        "[Point] = null (property) #0"},
       {"e<12>", "e<-3>"}},
      {"array: [i]",
       Array(Int(7) + List(Int(1), 1) + Str("s"), 3),
       {"[0] = 7 (property) #0", "[1] = List (size=1) (property) #2", "[2] = \"s\" (property) #0"},
       {"e[1]"}},
      {"list: [i]",
       List(Point() + Float(0.5f), 2),
       {"[0] = Point (property) #2", "[1] = 0.5 (property) #0"},
       {"e[0]"}},
      {"object: member names, paths by a dot",
       Point(),
       {"x = 1 (property) #0", "y = \"b\" (property) #0"},
       {}},
      {"object whose members are containers",
       Object("Node",
              I32(2) + Text("next") + I32(0) + Text("items") + I32(1) + Point() + Map("", 0)),
       {"next = Point (property) #2", "items = Map (size=0) (property) #3"},
       {"e.next", "e.items"}},
      {"bytearray: five records",
       Bytes(16, 4, 0, true, Hex("00 7f 80 ff")),
       {"maxLen = 16 (property) #0", "writePos = 4 (property) #0", "readPos = 0 (property) #0",
        "isLittleEndian = true (property) #0", "data = buffer (size=16) (data) #2"},
       {"ByteArray[buf"}},
      {"bytearray without bytes",
       Bytes(-1, 2, 1, false, ""),
       {"maxLen = -1 (property) #0", "writePos = 2 (property) #0", "readPos = 1 (property) #0",
        "isLittleEndian = false (property) #0", "data = buffer (size=-1) (data) #2"},
       {"ByteArray[buf"}},
      {"a json object's members",
       Object("Json", Text(R"({"b":1,"a":[true]})")),
       {"[\"a\"] = Array (size=1) (property) #2", "[\"b\"] = 1 (property) #0"},
       {"e<0>"}},
  };
  for (const Case& c : cases) {
    // Each case is its own stop.
    SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
    m_session.Messages();
    // A fresh store: the references are numbered from 1 again.
    SessionValues() = ValueStore();
    m_client.Value(c.bytes);
    ASSERT_EQ(Reference(Evaluate("e", 1)), 1) << c.name;
    EXPECT_EQ(Variables(1), c.children) << c.name;
    std::vector<std::string> paths;
    for (int r = 2; r < SessionValues().NextReference(); ++r) paths.push_back(PathOf(r));
    EXPECT_EQ(paths, c.paths) << c.name;
    EXPECT_EQ(m_client.ops.size(), 1u) << c.name;
    m_client.ops.clear();
  }

  // The bytes of a ByteArray, as numbers from 0 to 255; listing the array
  // again gives "data" a new number.
  SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
  m_session.Messages();
  m_client.Value(Bytes(16, 4, 0, true, Hex("00 7f 80 ff")));
  int bytes = Reference(Evaluate("b", 1));
  std::vector<std::string> records = Variables(bytes);
  ASSERT_EQ(records.size(), 5u);
  int data = std::stoi(records[4].substr(records[4].rfind('#') + 1));
  std::vector<std::string> expected = {"[0] = 0 (property) #0", "[1] = 127 (property) #0",
                                       "[2] = 128 (property) #0", "[3] = 255 (property) #0"};
  EXPECT_EQ(Variables(data), expected);
  records = Variables(bytes);
  EXPECT_EQ(records[4], "data = buffer (size=16) (data) #" + std::to_string(data + 1));
  EXPECT_EQ(m_client.ops.size(), 1u);
}

TEST_F(Values, AContainerSentWithoutContentsIsFetchedWhenExpanded) {
  // The Array is listed in frame 2 (level 1); its element 1 is a Map sent
  // without its contents.
  m_client.Value(Array(Int(0) + Map("", 2, 0), 2));
  int array = Reference(Evaluate("a", 2));
  std::vector<std::string> items = Variables(array);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], "[1] = Map (size=2) (property) #2");
  m_client.Value(Map(Entry(7, Str("k"), Map("", 1, 0)) + Entry(8, Int(3), Int(4)), 2));
  std::vector<std::string> entries = {"[\"k\"] = Map (size=1) (property) #3",
                                      "[3] = 4 (property) #0"};
  EXPECT_EQ(Variables(2), entries);
  std::vector<std::string> sent = {"evaluate a @1", "evaluate a[1] @1"};
  EXPECT_EQ(m_client.ops, sent);
  EXPECT_EQ(PathOf(3), "a[1]<7>");
  // Filled in place: expanded again, nothing is asked; listing the Array
  // again shows the Map loaded.
  EXPECT_EQ(Variables(2), (std::vector<std::string>{"[\"k\"] = Map (size=1) (property) #4",
                                                    "[3] = 4 (property) #0"}));
  EXPECT_EQ(Variables(array)[1], "[1] = Map (size=2) (property) #5");
  EXPECT_EQ(m_client.ops.size(), 2u);

  // The nested Map answered with no value: one "unknow", still unloaded.
  m_client.NoValue();
  EXPECT_EQ(Variables(4), std::vector<std::string>{"unknow = unknow (unknow) #0"});
  m_client.Value(Map(Entry(1, Int(1), Int(1)), 1));
  EXPECT_EQ(Variables(4), std::vector<std::string>{"[1] = 1 (property) #0"});
  sent = {"evaluate a @1", "evaluate a[1] @1", "evaluate a[1]<7> @1", "evaluate a[1]<7> @1"};
  EXPECT_EQ(m_client.ops, sent);
  EXPECT_EQ(SessionQuery().into, nullptr);
}

TEST_F(Values, AnEmptyContainerIsAskedForEachTime) {
  m_client.Value(Map(Entry(1, Str("e"), Map("", 0)) + Entry(2, Str("l"), List("", 0)), 2));
  int root = Reference(Evaluate("m", 1));
  ASSERT_EQ(Variables(root).size(), 2u);
  for (int reference : {2, 3}) {
    for (int round = 0; round < 2; ++round) {
      m_client.Value(reference == 2 ? Map("", 0) : List("", 0));
      EXPECT_TRUE(Variables(reference).empty()) << reference;
    }
  }
  std::vector<std::string> sent = {"evaluate m @0", "evaluate m<1> @0", "evaluate m<1> @0",
                                   "evaluate m<2> @0", "evaluate m<2> @0"};
  EXPECT_EQ(m_client.ops, sent);
}

// A stop that comes while a value is fetched frees the tree the value was
// meant for: the fetch answers nothing found, its value is neither merged
// nor kept (nor cached for the new stop), and nothing points into the freed
// tree. So also when the stop comes right behind the reply, read in the
// same poll: the reply answered the query, but not for the stop now shown.
TEST_F(Values, AStopDuringAFetchOvertakesIt) {
  struct Case {
    const char* name;
    bool variables;  // a fetch for "variables", else for "evaluate"
    bool stop;       // a stop, else the connection lost
    bool behind;     // the stop right behind the reply, else before it
  } cases[] = {
      {"variables, stop", true, true, false},
      {"variables, connection lost", true, false, false},
      {"evaluate, stop", false, true, false},
      {"evaluate, connection lost", false, false, false},
      {"variables, stop right behind the reply", true, true, true},
      {"evaluate, stop right behind the reply", false, true, true},
  };
  for (const Case& c : cases) {
    m_client.connected = true;
    m_client.replies.clear();
    ClearStopState();
    m_client.Value(Array(Map("", 2, 0), 1));
    int root = Reference(Evaluate("a", 1));
    ASSERT_GT(root, 0) << c.name;
    ASSERT_EQ(Variables(root).size(), 1u) << c.name;
    int map = root + 1;
    const std::string reply = Map(Entry(1, Int(1), Int(2)), 1);
    if (c.behind) {
      m_client.ValueThenStop(reply);
    } else {
      if (c.stop)
        m_client.Stop();
      else
        m_client.Lost();
      m_client.Value(reply);
    }
    std::vector<std::string> out;
    if (c.variables) {
      EXPECT_EQ(Variables(map), std::vector<std::string>{"unknow = unknow (unknow) #0"}) << c.name;
    } else {
      EXPECT_EQ(Evaluate("b", 1), "unknow #0") << c.name;
      EXPECT_EQ(SessionValues().Cached("b"), nullptr) << c.name;
    }
    EXPECT_EQ(SessionQuery().into, nullptr) << c.name;
    EXPECT_EQ(SessionQuery().value, nullptr) << c.name;
    if (c.stop) {
      // The stop was announced, and the old references are gone; the value
      // came and was dropped.
      EXPECT_EQ(SessionValues().References(), 0u) << c.name;
      EXPECT_EQ(SessionValues().Cached("a"), nullptr) << c.name;
      EXPECT_TRUE(m_client.replies.empty()) << c.name;
      EXPECT_TRUE(Variables(map).empty()) << c.name;
      // The next fetch is not overtaken.
      m_client.Value(Int(3));
      EXPECT_EQ(Evaluate("c", 1), "3 #0") << c.name;
    }
  }
}

// The names of the frames of a "stackTrace" answer, and its total.
std::string FrameNames(const std::string& response) {
  JsonRoot root = Json::CreateJson(response.c_str());
  JsonObject* body = root.m_pRoot ? root.m_pRoot->GetValue("body") : nullptr;
  JsonObject* frames = body ? body->GetValue("stackFrames") : nullptr;
  if (!frames || frames->m_type != JSON_ARR) return "no frames in " + response;
  std::string names;
  for (JsonObject* f : static_cast<JsonObjectArr*>(frames)->m_array) {
    std::string name;
    JsonText(f->GetValue("name"), name);
    names += name + " ";
  }
  return names + "of " + std::to_string(JsonIntMember(body, "totalFrames"));
}

// The stderr "output" event that says the link is back in step.
const char kBackInStep[] =
    R"("output":"ovdebug: the link to the interpreter is back in step\n","category":"stderr")";

// After a missed reply, the next query of that kind first sends one of the
// other kind, only to bring the link in step: the answer to that probe is
// kept nowhere. A stack trace then lists each frame once, and no later
// evaluate takes the probe's value for its own.
TEST_F(Values, TheAnswerToTheLinksOwnProbeIsKeptNowhere) {
  const std::string frame = Text("a.ov") + Text("f") + I32(3) + Text("/w/a.ov");
  const std::string outer = Text("a.ov") + Text("main") + I32(9) + Text("/w/a.ov");
  const std::string twoFrames = I32(2) + frame + outer;
  const char* kStackTrace =
      R"({"seq":7,"type":"request","command":"stackTrace","arguments":{"threadId":3}})";
  for (QueryKind missed : {QUERY_STACK, QUERY_VALUE}) {
    SCOPED_TRACE(missed == QUERY_STACK ? "a missed stack" : "a missed value");
    SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
    m_session.Messages();
    m_client.ops.clear();
    ForgetReceivedFrames();
    std::vector<std::string> sent;
    if (missed == QUERY_STACK) {
      // Nothing comes in time; then the late stack, the probe's value (a
      // value of its own) and the stack of the next stack trace.
      EXPECT_EQ(FrameNames(Dispatch(kStackTrace).back()), "of 0");
      m_client.Stack(twoFrames);
      m_client.Value(Int(77));
      m_client.Stack(twoFrames);
      EXPECT_EQ(FrameNames(Dispatch(kStackTrace).back()), "f main of 2");
      sent = {"stack", "evaluate  @0", "stack"};
    } else {
      // The late value, the probe's stack, the evaluate's own value.
      EXPECT_EQ(Evaluate("total", 1), "unknow #0");
      m_client.Value(Int(99));
      m_client.Stack(twoFrames);
      m_client.Value(Int(10));
      EXPECT_EQ(Evaluate("total", 1), "10 #0");
      EXPECT_TRUE(g_DebugSession.ReceivedStack().empty());
      m_client.Stack(twoFrames);
      EXPECT_EQ(FrameNames(Dispatch(kStackTrace).back()), "f main of 2");
      sent = {"evaluate total @0", "stack", "evaluate total @0", "stack"};
    }
    EXPECT_EQ(m_client.ops, sent);
    // No copy of the probe's value waits for the next evaluate.
    EXPECT_EQ(SessionQuery().value, nullptr);
    // Later evaluates get their own answers.
    m_client.NoValue();
    EXPECT_EQ(Evaluate("basket", 1), "unknow #0");
    m_client.Value(Int(20));
    EXPECT_EQ(Evaluate("count", 1), "20 #0");
    EXPECT_TRUE(m_client.replies.empty());
    EXPECT_FALSE(ReplyOwed(QUERY_STACK));
    EXPECT_FALSE(ReplyOwed(QUERY_VALUE));
  }
}

// A linked list of the objects of class "Node" from node `from` to node
// `to`: each has its number as "value" and the next node (null after the
// last) as "next".
std::string Nodes(int from, int to) {
  std::string v = Head(0);
  for (int i = to; i >= from; --i)
    v = Object("Node", I32(2) + Text("value") + I32(0) + Text("next") + I32(1) + Int(i) + v, 0);
  return v;
}

// A list deeper than the decode bound: the node at the bound is shown as
// the object it is, left unloaded under its access path, and fetched by it
// when expanded; the list is walked to its real end.
TEST_F(Values, AListDeeperThanTheBoundIsFetchedWhereItWasCut) {
  m_client.Value(Nodes(1, 300));
  std::string head = Evaluate("head", 1);
  EXPECT_EQ(head.substr(0, head.find('#')), "Node ");
  int reference = Reference(head);
  std::string path = "head";
  for (int node = 1; node <= 300; ++node) {
    SCOPED_TRACE(node);
    if (node == kMaxValueDepth + 1) {
      const VariableRef* ref = SessionValues().Find(reference);
      ASSERT_NE(ref, nullptr);
      EXPECT_FALSE(ref->node->loaded);
      EXPECT_EQ(ref->path, path);
      m_client.Value(Nodes(node, 300));
    }
    std::vector<std::string> members = Variables(reference);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], "value = " + std::to_string(node) + " (property) #0");
    if (node == 300) {
      EXPECT_EQ(members[1], "next = null (property) #0");
      break;
    }
    ASSERT_EQ(members[1].substr(0, members[1].find('#')), "next = Node (property) ");
    reference = Reference(members[1]);
    path += ".next";
  }
  std::string cut = "head";
  for (int i = 0; i < kMaxValueDepth; ++i) cut += ".next";
  EXPECT_EQ(m_client.ops,
            (std::vector<std::string>{"evaluate head @0", "evaluate " + cut + " @0"}));
}

// A value query whose reply does not come is answered "unknow" at the
// deadline; a value that comes late, or a reply of another kind, answers
// nothing. The next value query is preceded by a stack query, after whose
// reply the missed value cannot come any more: every later request, at this
// stop and the next, gets its own value, and a fetch fills its own node.
TEST_F(Values, AMissedValueCostsOnlyItsOwnRequest) {
  const struct {
    const char* name;
    std::function<void(ReplyClient&)> during;  // what comes during the missed wait
    std::function<void(ReplyClient&)> after;   // what comes before the next reply
  } cases[] = {
      {"withheld", nullptr, nullptr},
      {"late", nullptr, [](ReplyClient& c) { c.Value(Int(99)); }},
      {"of another kind", [](ReplyClient& c) { c.Stack(); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
    m_session.Messages();
    m_client.ops.clear();
    if (c.during) c.during(m_client);
    EXPECT_EQ(Evaluate("total", 1), "unknow #0");
    EXPECT_TRUE(ReplyOwed(QUERY_VALUE));
    if (c.after) c.after(m_client);
    m_client.Stack();
    m_client.Value(Map(Entry(1, Str("apple"), Map("", 1, 0)), 1));
    std::string basket = Evaluate("basket", 1);
    EXPECT_EQ(basket.substr(0, basket.find('#')), "Map (size=1) ");
    std::vector<std::string> entries = Variables(Reference(basket));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(0, entries[0].find('#')), "[\"apple\"] = Map (size=1) (property) ");
    m_client.Value(Map(Entry(5, Int(1), Int(2)), 1));
    EXPECT_EQ(Variables(Reference(entries[0])), std::vector<std::string>{"[1] = 2 (property) #0"});
    m_client.Value(Int(10));
    EXPECT_EQ(Evaluate("total", 1), "10 #0");
    std::vector<std::string> sent = {"evaluate total @0", "stack", "evaluate basket @0",
                                     "evaluate basket<1> @0", "evaluate total @0"};
    EXPECT_EQ(m_client.ops, sent);
    EXPECT_FALSE(ReplyOwed(QUERY_VALUE));
    // The next stop: asked at once.
    SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 10, 3);
    m_session.Messages();
    m_client.Value(Int(20));
    EXPECT_EQ(Evaluate("total", 1), "20 #0");
    EXPECT_EQ(m_client.ops.back(), "evaluate total @0");
    EXPECT_TRUE(m_client.replies.empty());
  }
}

// A reply of the other kind that answers its own query shows that the missed
// reply, sent before it, can no longer come: the link is said to be back in
// step, and the next query of the missed kind goes out alone, with nothing
// sent ahead of it.
TEST_F(Values, AnAnsweredQueryOfTheOtherKindBringsTheLinkInStep) {
  SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
  m_session.Messages();
  m_client.ops.clear();
  EXPECT_EQ(Evaluate("total", 1), "unknow #0");
  EXPECT_TRUE(ReplyOwed(QUERY_VALUE));
  // The late value comes before the stack that answers the stack query.
  m_client.Value(Int(99));
  m_client.Stack();
  std::vector<std::string> out =
      Dispatch(R"({"seq":7,"type":"request","command":"stackTrace","arguments":{"threadId":1}})");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find(kBackInStep), std::string::npos) << out[0];
  EXPECT_NE(out[1].find(R"("totalFrames":0)"), std::string::npos) << out[1];
  EXPECT_FALSE(ReplyOwed(QUERY_VALUE));
  m_client.Value(Int(10));
  EXPECT_EQ(Evaluate("total", 1), "10 #0");
  std::vector<std::string> sent = {"evaluate total @0", "stack", "evaluate total @0"};
  EXPECT_EQ(m_client.ops, sent);
  EXPECT_TRUE(m_client.replies.empty());
}

// A reply that came while no query awaited one (an extra reply, or many)
// may be followed by more, which the next query would take for its own:
// that query first sends one of the other kind and waits for its reply,
// and what was dropped is said, then that the link is back in step. A reply
// owed to a query that missed its deadline is no stray: only the miss is
// said (with that query's answer), and then the link back in step.
TEST_F(Values, AReplyNoQueryAwaitedHasTheNextQueryBringTheLinkInStep) {
  auto value = [](int n) {
    return [n] {
      std::string bytes = Int(n);
      BufferReader reader(bytes.data(), (int)bytes.size());
      DebugValue* v = ReadDebugValue(reader);
      SessionListener().OnValue(v);
      FreeDebugValue(v);
    };
  };
  const struct {
    const char* name;
    // What comes while no query awaits a reply.
    std::function<void(ReplyClient&)> stray;
    // Of the next value query: what it sends and what is said first
    // (null: nothing).
    std::vector<std::string> sent;
    const char* said;
  } cases[] = {
      {"a value",
       [&](ReplyClient&) { value(7)(); },
       {"stack", "evaluate total @0"},
       "dropped 1 reply from the interpreter that no query awaited; the link is brought back in "
       "step before evaluate \\\"total\\\""},
      {"a value, no value and a stack",
       [&](ReplyClient& c) {
         value(7)();
         SessionListener().OnNoValue();
         c.Stack();
         c.Poll();
       },
       {"stack", "evaluate total @0"},
       "dropped 3 replies from the interpreter that no query awaited; the link is brought back in "
       "step before evaluate \\\"total\\\""},
      {"a doubled reply, read by the worker's poll",
       [&](ReplyClient& c) {
         c.Value(Int(5));
         c.Value(Int(5));
         EXPECT_EQ(Evaluate("a", 1), "5 #0");
         g_DebugSession.Poll();
       },
       {"evaluate a @0", "stack", "evaluate total @0"},
       "dropped 1 reply from the interpreter that no query awaited; the link is brought back in "
       "step before evaluate \\\"total\\\""},
      {"a late reply owed to a missed query",
       [&](ReplyClient&) {
         EXPECT_EQ(Evaluate("a", 1), "unknow #0");
         value(5)();
       },
       {"evaluate a @0", "stack", "evaluate total @0"},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
    m_session.Messages();
    m_client.ops.clear();
    c.stray(m_client);
    m_client.Stack();
    m_client.Value(Int(10));
    std::vector<std::string> out = Dispatch(
        R"({"seq":5,"type":"request","command":"evaluate","arguments":{"expression":"total","frameId":1}})");
    EXPECT_EQ(m_client.ops, c.sent);
    ASSERT_EQ(out.size(), c.said ? 3u : 2u);
    EXPECT_NE(out.back().find(R"("result":"10")"), std::string::npos) << out.back();
    EXPECT_NE(out[out.size() - 2].find(kBackInStep), std::string::npos) << out[out.size() - 2];
    if (c.said) {
      EXPECT_NE(out[0].find(std::string(R"("output":"ovdebug: )") + c.said +
                            R"(\n","category":"stderr")"),
                std::string::npos)
          << out[0];
    }
    // In step again: the next query of either kind goes out alone.
    m_client.Value(Int(2));
    EXPECT_EQ(Evaluate("b", 1), "2 #0");
    m_client.Stack();
    Dispatch(R"({"seq":7,"type":"request","command":"stackTrace","arguments":{"threadId":1}})");
    EXPECT_EQ(std::vector<std::string>(m_client.ops.end() - 2, m_client.ops.end()),
              (std::vector<std::string>{"evaluate b @0", "stack"}));
    EXPECT_EQ(StrayReplies(), 0);
    EXPECT_TRUE(m_client.replies.empty());
  }
}

}  // namespace
