// Breakpoints, the end of the configuration, threads, stepping, scopes, the
// call stack and "disconnect", dispatched as the editor sends them, against
// a stub client and a stub process host.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "BufferReader.h"
#include "DebugDeadlines.h"
#include "DebugSessionPeer.h"
#include "DebugStack.h"
#include "EndSignals.h"
#include "Frame.h"
#include "SessionEnd.h"
#include "SessionStubs.h"
#include "WireBytes.h"
#include "WorkerMessages.h"

namespace {

int g_endStatus = -1;
void RecordEnd(int status) { g_endStatus = status; }

struct WireFrame {
  const char* source;
  const char* func;
  int line;
  const char* path;
};

// The interpreter's stack message holding `frames`, handed to the listener.
void DeliverStack(const std::vector<WireFrame>& frames) {
  std::string bytes = I32((int32_t)frames.size());
  for (const WireFrame& f : frames)
    bytes += Text(f.source) + Text(f.func) + I32(f.line) + Text(f.path);
  BufferReader reader(bytes.data(), (int)bytes.size());
  DebugStack stack(reader);
  SessionListener().OnStack(&stack);
}

const std::vector<WireFrame> kThreeFrames = {
    {"main.ov", "f", 4, "/w/main.ov"},
    {"lib.ov", "g", 12, "/w/lib.ov"},
    {"main.ov", "main", 9, "/w/main.ov"},
};

class Execution : public ::testing::Test {
 protected:
  void SetUp() override {
    m_worker.InitHandleMap();
    g_DebugSession.SetDebugPort(4711);
    g_DebugSession.SetRunInTerminal(false);
    g_DebugSession.SetLinesStartAt1(true);
    g_DebugSession.SetColumnsStartAt1(true);
    g_DebugSession.SetPathFormatUri(false);
    NoInterpreter();
    UseClient(nullptr);
    SetConfigurationOpen(false);
    NoConnectionEnded();
    NoStopYet();
    ForgetBreakpoints();
    RestartFrameIds();
    m_savedEnd = OVDebugThread::s_pEndProcess;
    OVDebugThread::s_pEndProcess = RecordEnd;
    g_endStatus = -1;
  }
  void TearDown() override {
    OVDebugThread::s_pEndProcess = m_savedEnd;
    // An interpreter the test left connected is let go.
    if (m_session.client.connected) {
      m_session.client.connected = false;
      g_DebugSession.OnClose();
    }
  }

  // The messages written for `text`, dispatched as the worker does it (the
  // end of the session included).
  std::vector<std::string> Dispatch(const std::string& text) {
    m_worker.OnMsg(RequestMsg(ReadRequest(Frame(text))));
    return m_session.Messages();
  }
  // A request of `command` with `arguments` (none when null) and "seq" 5.
  std::vector<std::string> Request(const std::string& command, const char* arguments = nullptr) {
    std::string text = R"({"seq":5,"type":"request","command":")" + command + "\"";
    if (arguments) text += std::string(R"(,"arguments":)") + arguments;
    return Dispatch(text + "}");
  }
  // A launch through the stub host: the stub client is then connected.
  void Launch() {
    std::vector<std::string> out = Request("launch", R"({"program":"/w/main.ov"})");
    ASSERT_EQ(out.size(), 2u);
    ASSERT_TRUE(m_session.client.connected);
    m_session.client.ops.clear();
  }
  // The connection closes, as when the interpreter ends.
  void CloseConnection() {
    m_session.client.connected = false;
    g_DebugSession.OnClose();
  }

  SessionScope m_session;
  OVDebugThread m_worker;
  void (*m_savedEnd)(int) = nullptr;
};

TEST_F(Execution, SetBreakpointsSendsEachWholeLineAndAnswersEach) {
  const std::string notALine =
      R"({"verified":false,"message":"The line is not an integer: no breakpoint is set."})";
  const std::string condition =
      "Conditions are not supported: the adapter stops here whatever the condition.";
  const std::string hitCount =
      "Hit counts are not supported: the adapter stops here whatever the hit count.";
  const std::string log =
      "Log messages are not supported: the adapter stops here instead of logging the message.";
  const char* error =
      R"({"type":"response","success":false,"seq":1,"request_seq":5,"message":"setBreakpoints: property 'source' is empty or misformed","command":"setBreakpoints"})";
  struct Case {
    const char* name;
    const char* arguments;  // null: no "arguments"
    std::vector<std::string> ops;
    std::string answer;  // the response's "body", or the error response whole
  };
  const Case cases[] = {
      {"two lines",
       R"({"source":{"name":"b.ov","path":"/a/b.ov"},"lines":[3,7]})",
       {"clear /a/b.ov", "add /a/b.ov 3", "add /a/b.ov 7"},
       R"({"breakpoints":[{"verified":true,"line":3},{"verified":true,"line":7}]})"},
      {"request order is kept",
       R"({"source":{"path":"/a/b.ov"},"lines":[9,2,9]})",
       {"clear /a/b.ov", "add /a/b.ov 9", "add /a/b.ov 2", "add /a/b.ov 9"},
       R"({"breakpoints":[{"verified":true,"line":9},{"verified":true,"line":2},{"verified":true,"line":9}]})"},
      {"no lines clears the file",
       R"({"source":{"path":"/a/b.ov"}})",
       {"clear /a/b.ov"},
       R"({"breakpoints":[]})"},
      {"without \"lines\", the lines of \"breakpoints\" in order",
       R"({"source":{"path":"/a/b.ov"},"breakpoints":[{"line":4},{"line":2,"column":5}]})",
       {"clear /a/b.ov", "add /a/b.ov 4", "add /a/b.ov 2"},
       R"({"breakpoints":[{"verified":true,"line":4},{"verified":true,"line":2}]})"},
      {"\"lines\" present wins over \"breakpoints\"",
       R"({"source":{"path":"/a/b.ov"},"lines":[3],"breakpoints":[{"line":4},{"line":5}]})",
       {"clear /a/b.ov", "add /a/b.ov 3"},
       R"({"breakpoints":[{"verified":true,"line":3}]})"},
      {"an empty \"lines\" wins too",
       R"({"source":{"path":"/a/b.ov"},"lines":[],"breakpoints":[{"line":4}]})",
       {"clear /a/b.ov"},
       R"({"breakpoints":[]})"},
      {"breakpoints without a whole line are answered unverified and not sent",
       R"({"source":{"path":"/a/b.ov"},"breakpoints":[{"column":3},5,{"line":"7"},{"line":2.9},{"line":null},{"line":1e10},{"line":6.0}]})",
       {"clear /a/b.ov", "add /a/b.ov 6"},
       R"({"breakpoints":[)" + notALine + "," + notALine + "," + notALine + "," + notALine + "," +
           notALine + "," + notALine + R"(,{"verified":true,"line":6}]})"},
      {"\"breakpoints\" that is no array",
       R"({"source":{"path":"/a/b.ov"},"breakpoints":{"line":4}})",
       {"clear /a/b.ov"},
       R"({"breakpoints":[]})"},
      {"lines that are not integers are answered unverified and not sent",
       R"({"source":{"path":"/a/b.ov"},"lines":["4",null,2.9,{"l":1},1e10,-3]})",
       {"clear /a/b.ov", "add /a/b.ov -3"},
       R"({"breakpoints":[)" + notALine + "," + notALine + "," + notALine + "," + notALine + "," +
           notALine + R"(,{"verified":true,"line":-3}]})"},
      {"lines that are no array",
       R"({"source":{"path":"/a/b.ov"},"lines":{"0":3}})",
       {"clear /a/b.ov"},
       R"({"breakpoints":[]})"},
      {"each option that is not honoured, from \"breakpoints\"",
       R"({"source":{"path":"/a/b.ov"},"breakpoints":[{"line":4,"condition":"x > 1"},{"line":5,"hitCondition":"3"},{"line":6,"logMessage":"x={x}"},{"line":7}]})",
       {"clear /a/b.ov", "add /a/b.ov 4", "add /a/b.ov 5", "add /a/b.ov 6", "add /a/b.ov 7"},
       R"({"breakpoints":[{"verified":true,"message":")" + condition +
           R"(","line":4},{"verified":true,"message":")" + hitCount +
           R"(","line":5},{"verified":true,"message":")" + log +
           R"(","line":6},{"verified":true,"line":7}]})"},
      {"options beside \"lines\" are read from \"breakpoints\", all of them said",
       R"({"source":{"path":"/a/b.ov"},"lines":[4,5],"breakpoints":[{"line":4,"condition":"x","hitCondition":"2","logMessage":"m"},{"line":5}]})",
       {"clear /a/b.ov", "add /a/b.ov 4", "add /a/b.ov 5"},
       R"({"breakpoints":[{"verified":true,"message":")" + condition + " " + hitCount + " " + log +
           R"(","line":4},{"verified":true,"line":5}]})"},
      {"empty options and options that are no text are none",
       R"({"source":{"path":"/a/b.ov"},"breakpoints":[{"line":4,"condition":"","hitCondition":3,"logMessage":null}]})",
       {"clear /a/b.ov", "add /a/b.ov 4"},
       R"({"breakpoints":[{"verified":true,"line":4}]})"},
      {"a line that is no integer is said as such, whatever its options",
       R"({"source":{"path":"/a/b.ov"},"breakpoints":[{"line":"4","condition":"x"}]})",
       {"clear /a/b.ov"},
       R"({"breakpoints":[)" + notALine + "]}"},
      {"a name without a path", R"({"source":{"name":"b.ov"},"lines":[3]})", {}, error},
      {"an empty path", R"({"source":{"path":""},"lines":[3]})", {}, error},
      {"a path that is no string", R"({"source":{"path":7},"lines":[3]})", {}, error},
      {"a source that is no object", R"({"source":"/a/b.ov","lines":[3]})", {}, error},
      {"no source", R"({"lines":[3]})", {}, error},
      {"no arguments", nullptr, {}, error},
  };
  Launch();
  for (const Case& c : cases) {
    m_session.client.ops.clear();
    RestartSeq();
    std::vector<std::string> out = Request("setBreakpoints", c.arguments);
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(m_session.client.ops, c.ops) << c.name;
    if (c.answer == std::string(error)) {
      EXPECT_EQ(out[0], error) << c.name;
    } else {
      EXPECT_EQ(
          out[0],
          R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"setBreakpoints","body":)" +
              c.answer + "}")
          << c.name;
    }
  }
}

TEST_F(Execution, BreakpointsAreKeptPerFile) {
  Request("setBreakpoints", R"({"source":{"name":"a.ov","path":"/w/a.ov"},"lines":[1,2]})");
  Request("setBreakpoints", R"({"source":{"name":"b.ov","path":"/w/b.ov"},"lines":[5]})");
  Request("setBreakpoints", R"({"source":{"name":"a2","path":"/w/a.ov"},"lines":[8]})");
  const auto& breakpoints = SessionBreakpoints();
  ASSERT_EQ(breakpoints.size(), 2u);
  ASSERT_EQ(breakpoints.at("/w/a.ov").size(), 1u);
  EXPECT_EQ(breakpoints.at("/w/a.ov")[0].line, 8);
  EXPECT_EQ(SessionSources().at("/w/a.ov").name, "a2");
  ASSERT_EQ(breakpoints.at("/w/b.ov").size(), 1u);
  EXPECT_EQ(breakpoints.at("/w/b.ov")[0].line, 5);
  // Nothing was connected: nothing was sent, and every answer was a
  // success.
  EXPECT_TRUE(m_session.client.ops.empty());
}

TEST_F(Execution, LinesAndPathsAreConvertedToAndFromTheEditorsForm) {
  // Until the editor says otherwise, lines and columns count from 1 and
  // files are paths.
  DebugSession fresh;
  EXPECT_TRUE(DebugSessionPeer::State(fresh).m_linesStartAt1);
  EXPECT_TRUE(DebugSessionPeer::State(fresh).m_columnsStartAt1);
  EXPECT_FALSE(DebugSessionPeer::State(fresh).m_pathFormatUri);

  struct Case {
    const char* name;
    const char* initialize;  // the arguments of "initialize"
    const char* path;        // the source path the editor sends
    const char* sent;        // the path the interpreter gets
    bool fromZero;           // lines count from 0 for the editor
    const char* mainPath;    // the path of the stack's first frame as the editor gets it
    int column;              // the column of every frame
  };
  const Case cases[] = {
      {"lines from 1, paths", R"({"linesStartAt1":true,"pathFormat":"path"})", "/w/my dir/a+b.ov",
       "/w/my dir/a+b.ov", false, "/w/my dir/main.ov", 1},
      {"nothing said: lines from 1, paths", "{}", "/w/my dir/a+b.ov", "/w/my dir/a+b.ov", false,
       "/w/my dir/main.ov", 1},
      {"lines from 0, URIs", R"({"linesStartAt1":false,"pathFormat":"uri"})",
       "file:///w/my%20dir/a+b.ov", "/w/my dir/a+b.ov", true, "file:///w/my%20dir/main.ov", 1},
      {"URIs in capitals, lines from 1", R"({"pathFormat":"URI"})", "FILE:///w/%C3%A9.ov",
       "/w/\xC3\xA9.ov", false, "file:///w/my%20dir/main.ov", 1},
      {"lines from 0, paths", R"({"linesStartAt1":false,"pathFormat":"path"})", "/w/x.ov",
       "/w/x.ov", true, "/w/my dir/main.ov", 1},
      {"a URI client's plain path goes as it is", R"({"pathFormat":"uri"})", "/w/x.ov", "/w/x.ov",
       false, "file:///w/my%20dir/main.ov", 1},
      {"a path client's URI goes as it is", R"({"pathFormat":"path"})", "file:///w/x.ov",
       "file:///w/x.ov", false, "/w/my dir/main.ov", 1},
      {"a URI naming localhost is a local path", R"({"pathFormat":"uri"})",
       "file://localhost/w/my%20dir/a+b.ov", "/w/my dir/a+b.ov", false,
       "file:///w/my%20dir/main.ov", 1},
      {"columns from 0", R"({"columnsStartAt1":false})", "/w/x.ov", "/w/x.ov", false,
       "/w/my dir/main.ov", 0},
      {"columns from 1 said", R"({"linesStartAt1":false,"columnsStartAt1":true})", "/w/x.ov",
       "/w/x.ov", true, "/w/my dir/main.ov", 1},
  };
  Launch();
  for (const Case& c : cases) {
    g_DebugSession.SetLinesStartAt1(true);
    g_DebugSession.SetColumnsStartAt1(true);
    g_DebugSession.SetPathFormatUri(false);
    Request("initialize", c.initialize);
    m_session.client.ops.clear();
    RestartSeq();
    // The interpreter gets line 14 and answers a stop at line 4 whose second
    // frame, at line 1, has a relative path.
    const int line = c.fromZero ? 13 : 14;
    const std::string args = std::string(R"({"source":{"name":"a.ov","path":")") + c.path +
                             R"("},"lines":[)" + std::to_string(line) + "]}";
    std::vector<std::string> out = Request("setBreakpoints", args.c_str());
    ASSERT_EQ(out.size(), 1u) << c.name;
    const std::string sent = c.sent;
    EXPECT_EQ(m_session.client.ops,
              (std::vector<std::string>{"clear " + sent, "add " + sent + " 14"}))
        << c.name;
    // The answer is in the editor's form: its own line.
    EXPECT_NE(
        out[0].find(R"("breakpoints":[{"verified":true,"line":)" + std::to_string(line) + "}]"),
        std::string::npos)
        << c.name << out[0];
    // What is kept is in the interpreter's form.
    EXPECT_EQ(SessionBreakpoints().at(sent).at(0).line, 14) << c.name;

    m_session.client.replies.push_back([] {
      DeliverStack({{"main.ov", "f", 4, "/w/my dir/main.ov"}, {"lib.ov", "g", 1, "lib.ov"}});
    });
    RestartSeq();
    out = Request("stackTrace", R"({"threadId":1})");
    ASSERT_EQ(out.size(), 1u) << c.name;
    const int shift = c.fromZero ? 1 : 0;
    EXPECT_NE(out[0].find(R"({"source":{"path":")" + std::string(c.mainPath) +
                          R"(","name":"main.ov"},"presentationHint":"label","name":"f","line":)" +
                          std::to_string(4 - shift) + ","),
              std::string::npos)
        << c.name << out[0];
    EXPECT_NE(
        out[0].find(
            R"({"source":{"path":"lib.ov","name":"lib.ov"},"presentationHint":"label","name":"g","line":)" +
            std::to_string(1 - shift) + ","),
        std::string::npos)
        << c.name << out[0];
    // Both frames stand at their line's first column.
    const std::string column = R"("column":)" + std::to_string(c.column) + "}";
    size_t first = out[0].find(column);
    ASSERT_NE(first, std::string::npos) << c.name << out[0];
    EXPECT_NE(out[0].find(column, first + 1), std::string::npos) << c.name << out[0];
  }
}

TEST_F(Execution, ControlRequestsAnswerAtOnceWithTheirOwnNames) {
  struct Case {
    const char* command;
    const char* arguments;
    const char* op;  // what the interpreter is sent; null: nothing
    const char* answer;
  };
  const Case cases[] = {
      {"next", R"({"threadId":1})", "next",
       R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"next"})"},
      {"stepIn", R"({"threadId":"x"})", "stepIn",
       R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"stepIn"})"},
      {"stepOut", nullptr, "stepOut",
       R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"stepOut"})"},
      {"continue", R"({"threadId":3})", "continue",
       R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"continue","body":{"allThreadsContinued":true}})"},
      {"scopes", R"({"frameId":2})", nullptr,
       R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"scopes","body":{"scopes":[]}})"},
      {"scopes", nullptr, nullptr,
       R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"scopes","body":{"scopes":[]}})"},
  };
  for (bool connected : {false, true}) {
    if (connected) Launch();
    for (const Case& c : cases) {
      m_session.client.ops.clear();
      RestartSeq();
      std::vector<std::string> out = Request(c.command, c.arguments);
      ASSERT_EQ(out.size(), 1u) << c.command;
      EXPECT_EQ(out[0], c.answer) << c.command;
      std::vector<std::string> ops;
      if (connected && c.op) ops.push_back(c.op);
      EXPECT_EQ(m_session.client.ops, ops) << c.command << " connected " << connected;
    }
  }
}

TEST_F(Execution, ThreadsListTheLastStopsThread) {
  auto threads = [&] {
    RestartSeq();
    std::vector<std::string> out = Request("threads");
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? std::string() : out[0];
  };
  const std::string head =
      R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"threads","body":{"threads":)";
  EXPECT_EQ(threads(), head + "[]}}");
  Launch();
  EXPECT_EQ(threads(), head + "[]}}");
  SessionListener().OnStopped("breakpoint", "main", "/w/main.ov", 4, 1);
  m_session.Messages();
  EXPECT_EQ(threads(), head + R"([{"name":"thread1","id":1}]}})");
  // While the script runs, the last stop's thread stays listed; a later
  // stop of another thread replaces it.
  Request("continue");
  EXPECT_EQ(threads(), head + R"([{"name":"thread1","id":1}]}})");
  SessionListener().OnStopped("step", "main", "/w/main.ov", 5, 12);
  m_session.Messages();
  EXPECT_EQ(threads(), head + R"([{"name":"thread12","id":12}]}})");
}

TEST_F(Execution, TheScriptIsLetRunOncePerLaunch) {
  // Whatever the editor sends to end its configuration, and in whatever
  // order, the interpreter is sent one continue per launch; every request
  // is answered with success.
  const std::vector<std::vector<std::string>> orders = {
      {"setExceptionBreakpoints"},
      {"configurationDone"},
      {"setExceptionBreakpoints", "configurationDone"},
      {"configurationDone", "setExceptionBreakpoints"},
      {"setExceptionBreakpoints", "setExceptionBreakpoints", "configurationDone"},
  };
  for (const std::vector<std::string>& order : orders) {
    // Before a launch there is nothing to let run.
    for (const std::string& command : order) Request(command, R"({"filters":["all"]})");
    Launch();
    for (const std::string& command : order) {
      RestartSeq();
      std::vector<std::string> out = Request(command, R"({"filters":["all"]})");
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0], R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":")" +
                            command + "\"}");
    }
    EXPECT_EQ(m_session.client.ops, std::vector<std::string>{"continue"}) << order[0];
    // An explicit "continue" is another matter: it is always sent.
    Request("continue");
    EXPECT_EQ(m_session.client.ops.size(), 2u);
    CloseConnection();
    m_session.Messages();
  }
  // A refused second launch (one runs already) does not open the
  // configuration again.
  Launch();
  Request("setExceptionBreakpoints");
  std::vector<std::string> out = Request("launch", R"({"program":"/w/main.ov"})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("success":false)"), std::string::npos);
  Request("configurationDone");
  EXPECT_EQ(m_session.client.ops, std::vector<std::string>{"continue"});
}

TEST_F(Execution, StackFramesTakeNewIdsAndTheirPositionsAsLevels) {
  Launch();
  const std::string frames =
      R"({"totalFrames":3,"stackFrames":[{"source":{"path":"/w/main.ov","name":"main.ov"},"presentationHint":"label","name":"f","line":4,"id":%1,"column":1},{"source":{"path":"/w/lib.ov","name":"lib.ov"},"presentationHint":"label","name":"g","line":12,"id":%2,"column":1},{"source":{"path":"/w/main.ov","name":"main.ov"},"presentationHint":"label","name":"main","line":9,"id":%3,"column":1}]})";
  auto expected = [&](int first) {
    std::string text = frames;
    for (int i = 0; i < 3; ++i)
      text.replace(text.find("%" + std::to_string(i + 1)), 2, std::to_string(first + i));
    return R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"stackTrace","body":)" +
           text + "}";
  };
  struct Case {
    const char* arguments;
    int firstId;
  };
  // The paging arguments change nothing: the whole stack, numbered on.
  const Case cases[] = {
      {R"({"threadId":1})", 1},
      {R"({"threadId":1})", 4},
      {R"({"threadId":1,"startFrame":1,"levels":1})", 7},
      {nullptr, 10},
  };
  for (const Case& c : cases) {
    m_session.client.replies.push_back([] { DeliverStack(kThreeFrames); });
    m_session.client.ops.clear();
    RestartSeq();
    std::vector<std::string> out = Request("stackTrace", c.arguments);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], expected(c.firstId));
    EXPECT_EQ(m_session.client.ops, std::vector<std::string>{"stack"});
  }
  // Every frame ever answered is kept under its id with its level, also
  // across a stop.
  SessionListener().OnStopped("breakpoint", "main", "/w/main.ov", 4, 1);
  const FrameIds& table = SessionFrameIds();
  for (int id = 1; id <= 12; ++id) {
    int level = -1;
    EXPECT_TRUE(table.Level(id, &level)) << id;
    EXPECT_EQ(level, (id - 1) % 3) << id;
  }
  int level = -1;
  EXPECT_FALSE(table.Level(0, &level));
  EXPECT_FALSE(table.Level(13, &level));
  EXPECT_EQ(NextFrameId(), 13);
}

TEST_F(Execution, NoStackAnswersNoFramesAtOnce) {
  const std::string none =
      R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"stackTrace","body":{"totalFrames":0,"stackFrames":[]}})";
  // Before a launch there is no client at all.
  std::vector<std::string> out = Request("stackTrace", R"({"threadId":1})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], none);
  // A launch whose connection failed leaves a client that sends nothing.
  m_session.client.accept = false;
  m_session.host.reapable = true;
  Request("launch", R"({"program":"/w/main.ov"})");
  m_session.Messages();
  RestartSeq();
  out = Request("stackTrace");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], none);
  EXPECT_TRUE(m_session.client.ops.empty());

  // An empty stack answers no frames. (A reply of another kind answers
  // nothing: AMissedStackCostsOnlyItsOwnRequest.)
  m_session.client.accept = true;
  Launch();
  m_session.client.replies.push_back([] { DeliverStack({}); });
  RestartSeq();
  out = Request("stackTrace");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], none);
  EXPECT_EQ(NextFrameId(), 1);
}

// A stack query whose reply does not come is answered empty at the
// deadline, and said. Its reply may still come: the next stack query is
// preceded by an evaluation of nothing, whose reply comes after the late
// stack (replies keep the order of their queries). So the late stack is
// dropped, the link is said to be back in step, and every later request
// gets its own stack at once, whether the missed one comes late or never.
TEST_F(Execution, AMissedStackCostsOnlyItsOwnRequest) {
  const std::string noReply =
      R"({"type":"event","seq":1,"event":"output","body":{"output":"ovdebug: no reply to the )"
      R"(stack query within 3000 ms\n","category":"stderr"}})";
  const struct {
    const char* name;
    std::vector<std::function<void()>> missed;  // what comes before the next reply
  } cases[] = {
      {"withheld", {}},
      {"late", {[] {
         DeliverStack({{"old.ov", "old", 1, "/old.ov"}});
       }}},
      // Its reply came during its wait, of another kind.
      {"of another kind", {}},
  };
  for (const auto& c : cases) {
    Launch();
    RestartSeq();
    RestartFrameIds();
    // A value does not answer a stack query.
    if (std::string(c.name) == "of another kind")
      m_session.client.replies.push_back([] { SessionListener().OnNoValue(); });
    std::vector<std::string> out = Request("stackTrace");
    ASSERT_EQ(out.size(), 2u) << c.name;
    EXPECT_EQ(out[0], noReply) << c.name;
    EXPECT_NE(out[1].find(R"("totalFrames":0,"stackFrames":[])"), std::string::npos) << out[1];
    EXPECT_TRUE(ReplyOwed(QUERY_STACK)) << c.name;
    for (const auto& reply : c.missed) m_session.client.replies.push_back(reply);
    m_session.client.replies.push_back([] { SessionListener().OnNoValue(); });
    m_session.client.replies.push_back([] { DeliverStack(kThreeFrames); });
    for (int stop = 0; stop < 3; ++stop) {
      if (stop > 0) m_session.client.replies.push_back([] { DeliverStack(kThreeFrames); });
      out = Request("stackTrace");
      ASSERT_EQ(out.size(), stop == 0 ? 2u : 1u) << c.name;
      if (stop == 0) {
        EXPECT_NE(out[0].find(R"("output":"ovdebug: the link to the interpreter is back in )"
                              R"(step\n","category":"stderr")"),
                  std::string::npos)
            << out[0];
        out.erase(out.begin());
      }
      EXPECT_NE(out[0].find(R"("totalFrames":3)"), std::string::npos) << out[0];
      EXPECT_EQ(out[0].find("old"), std::string::npos) << out[0];
      EXPECT_NE(out[0].find(R"("name":"f","line":4,"id":)" + std::to_string(1 + 3 * stop) + ","),
                std::string::npos)
          << out[0];
      SessionListener().OnStopped("breakpoint", "main", "/w/main.ov", 4, 1);
      m_session.Messages();
    }
    EXPECT_FALSE(ReplyOwed(QUERY_STACK)) << c.name;
    std::vector<std::string> sent = {"stack", "evaluate ", "stack", "stack", "stack"};
    EXPECT_EQ(m_session.client.ops, sent) << c.name;
    EXPECT_TRUE(m_session.client.replies.empty()) << c.name;
    CloseConnection();
    m_session.Messages();
  }
}

TEST_F(Execution, DisconnectEndsTheAdapterOnceTheInterpretersConnectionHasClosed) {
  const std::string answer =
      R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"disconnect"})";
  // Before any launch: answered, nothing signalled, the adapter goes on.
  std::vector<std::string> out = Request("disconnect", R"({"terminateDebuggee":true})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], answer);
  EXPECT_TRUE(m_session.host.kills.empty());
  EXPECT_EQ(g_endStatus, -1);
  EXPECT_FALSE(g_DebugSession.SessionOver());

  // While the interpreter is connected: killed before the answer; the end
  // comes with the closed connection, at the next poll.
  Launch();
  RestartSeq();
  out = Request("disconnect");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], answer);
  EXPECT_EQ(m_session.host.kills, std::vector<int>{4242});
  EXPECT_EQ(g_endStatus, -1);
  m_worker.OnWake();
  EXPECT_EQ(g_endStatus, -1);
  m_session.client.replies.push_back([this] { CloseConnection(); });
  m_worker.OnWake();
  EXPECT_EQ(g_endStatus, 0);
  out = m_session.Messages();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("event":"terminated")"), std::string::npos);
}

TEST_F(Execution, DisconnectAfterTheInterpreterHasEndedEndsAtOnce) {
  Launch();
  CloseConnection();
  m_session.Messages();
  EXPECT_EQ(g_endStatus, -1);
  std::vector<std::string> out = Request("disconnect");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("command":"disconnect")"), std::string::npos);
  // The reaped interpreter's pid is not signalled again.
  EXPECT_TRUE(m_session.host.kills.empty());
  EXPECT_EQ(g_endStatus, 0);
}

TEST_F(Execution, AnInterpreterThatOutlivesTheKillDoesNotKeepTheAdapter) {
  // Started in the editor's terminal, whose named process (a shell) is
  // killed while the interpreter lives on: the connection stays open.
  Launch();
  SessionProcess().Adopt(321, false);
  Request("disconnect");
  EXPECT_EQ(m_session.host.kills, std::vector<int>{321});
  m_worker.OnWake();
  EXPECT_EQ(g_endStatus, -1);
  // It is waited for until the deadline, and not a moment longer.
  m_session.clock.Advance(kDisconnectDeadlineMs - 1);
  m_worker.OnWake();
  EXPECT_EQ(g_endStatus, -1);
  m_session.clock.Advance(1);
  m_worker.OnWake();
  EXPECT_EQ(g_endStatus, 0);
}

TEST_F(Execution, DisconnectFromAnInterpreterWhoseProcessNobodyNamedClosesTheLinkAtOnce) {
  // Started in the editor's terminal, which named no process: nothing is
  // signalled or waited for. The link is closed, "terminated" said, and the
  // adapter ends.
  Launch();
  SessionProcess().Adopt(0, false);
  long long start = m_session.clock.NowMs();
  RestartSeq();
  std::vector<std::string> out = Request("disconnect");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0],
            R"({"type":"response","success":true,"seq":1,"request_seq":5,"command":"disconnect"})");
  EXPECT_EQ(out[1], R"({"type":"event","seq":2,"event":"terminated"})");
  EXPECT_EQ(m_session.client.closes, 1);
  EXPECT_TRUE(m_session.host.kills.empty());
  EXPECT_EQ(g_endStatus, 0);
  EXPECT_EQ(m_session.clock.NowMs(), start);
}

// An interpreter that stops answering, a query waiting for it, 20 more
// queued behind, then the end: "disconnect", the end of the input or an end
// signal. The end goes ahead of the queries: the one waiting gives up at
// once, the queued ones are neither sent nor waited for, and each is
// answered as failed; then the end is handled as ever. Without it the end
// would come after 21 reply deadlines.
TEST_F(Execution, AnEndGoesAheadOfTheQueriesQueuedBeforeIt) {
  const std::string disconnect = R"({"seq":40,"type":"request","command":"disconnect"})";
  const struct {
    const char* name;
    // What comes while the first query waits: the reader notes the end it
    // has queued, or the signal arrives.
    std::function<void()> begins;
    // The end itself, handled behind the queries.
    std::function<void()> handled;
    int status;  // how the adapter ends; -1: it serves on until the link closes
  } cases[] = {
      {"disconnect", [] { NoteQueuedEnd(); },
       [&] {
         m_worker.OnMsg(
             NewRequestMsg(disconnect.c_str(), disconnect.size(), OVDebugThread::kMsgEndRequest));
       },
       -1},
      {"the end of the input", [] { NoteQueuedEnd(); },
       [&] { m_worker.OnMsg(KindMsg(OVDebugThread::kMsgEndOfInput)); }, 0},
      {"SIGTERM", [] { raise(SIGTERM); }, [&] { m_worker.OnWake(); }, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CatchEndSignals();
    g_endStatus = -1;
    Launch();
    RestartFrameIds();
    m_session.client.replies.push_back([] { DeliverStack(kThreeFrames); });
    Request("stackTrace");
    m_session.client.ops.clear();
    RestartSeq();
    long long start = m_session.clock.NowMs();
    m_session.client.replies.push_back(c.begins);
    std::vector<std::string> out;
    for (int seq = 10; seq < 31; ++seq) {
      for (
          std::string& message : Dispatch(
              R"({"seq":)" + std::to_string(seq) +
              R"(,"type":"request","command":"evaluate","arguments":{"expression":"a","frameId":1}})"))
        out.push_back(message);
    }
    c.handled();
    EXPECT_LT(m_session.clock.NowMs() - start, kReplyDeadlineMs);
    for (std::string& message : m_session.Messages()) out.push_back(message);
    ASSERT_EQ(out.size(), c.status < 0 ? 22u : 21u);
    for (int seq = 10; seq < 31; ++seq)
      EXPECT_EQ(out[seq - 10], R"({"type":"response","success":false,"seq":)" +
                                   std::to_string(seq - 9) + R"(,"request_seq":)" +
                                   std::to_string(seq) +
                                   R"(,"message":"the session is ending","command":"evaluate"})");
    // Only the first query went out; its reply may still come.
    EXPECT_EQ(m_session.client.ops, std::vector<std::string>{"evaluate a"});
    EXPECT_TRUE(ReplyOwed(QUERY_VALUE));
    EXPECT_EQ(m_session.host.kills, std::vector<int>{4242});
    EXPECT_EQ(g_endStatus, c.status);
    if (c.status < 0) {
      EXPECT_EQ(
          out.back(),
          R"({"type":"response","success":true,"seq":22,"request_seq":40,"command":"disconnect"})");
      // Handled, the end is no longer queued; the closed link ends the
      // adapter.
      EXPECT_FALSE(SessionEnding());
      m_session.client.replies.push_back([this] { CloseConnection(); });
      m_worker.OnWake();
      EXPECT_EQ(g_endStatus, 0);
    }
    RestoreEndSignals();
    ForgetQueuedEnds();
    CloseConnection();
    m_session.Messages();
    m_session.host.kills.clear();
    OweNoReplies();
    m_session.client.replies.clear();
    NoConnectionEnded();
  }
}

}  // namespace
