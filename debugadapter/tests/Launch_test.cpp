// The interpreter's command line, "initialize", "launch" and the editor's
// terminal, against a stub client and a stub process host.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "DebugDeadlines.h"
#include "DebugSessionPeer.h"
#include "OVDebugThread.h"
#include "Platform.h"
#include "Sanitizer.h"
#include "SessionEnd.h"
#include "SessionStubs.h"
#include "TempDir.h"

StubClient* g_pStubClient = nullptr;

namespace {

TEST(LaunchCommand, BuildsTheCommandFromTheProgramPath) {
  struct Case {
    const char* program;
    bool ok;
    const char* folder;
    const char* file;
  };
  std::string p4 = "/a.o";
  std::string p1024 = "/" + std::string(1020, 'x') + ".ov";
  std::string p1025 = p1024 + "v";
  const Case cases[] = {
      {"/home/u/a.ov", true, "/home/u", "a.ov"},
      {"a.ov", true, "", "a.ov"},
      {"C:\\x\\b.ov", true, "C:\\x", "b.ov"},
      {"/my dir/a b.ov", true, "/my dir", "a b.ov"},
      {"/proj/q\"x/m.ov", true, "/proj/q\"x", "m.ov"},
      {"/proj/a\"b.ov", true, "/proj", "a\"b.ov"},
      {"/p/\"q\" \"r.ov", true, "/p", "\"q\" \"r.ov"},
      {"a.o", false, "", ""},
      {p4.c_str(), true, "", "a.o"},
      {p1024.c_str(), true, "", nullptr},
      {p1025.c_str(), false, "", ""},
  };
  for (const Case& c : cases) {
    LaunchCommand command;
    ASSERT_EQ(BuildLaunchCommand(c.program, "/opt/ov/", 7, &command), c.ok) << c.program;
    if (!c.ok) continue;
    EXPECT_EQ(command.executable, "/opt/ov/orvane");
    EXPECT_EQ(command.folder, c.folder) << c.program;
    if (c.file) {
      EXPECT_EQ(command.file, c.file) << c.program;
    }
    // Whatever the blanks and quotes, the interpreter receives the folder
    // and the file whole and as written, each in one argument.
    std::vector<std::string> expected = {"-run", "-rootpath=" + command.folder,
                                         "-code=" + command.file, "-debugport=7"};
    EXPECT_EQ(command.args, expected) << c.program;
  }
  // A long home folder is built whole.
  LaunchCommand command;
  std::string folder = "/" + std::string(3000, 'f') + "/";
  ASSERT_TRUE(BuildLaunchCommand(p1024, folder, 7, &command));
  EXPECT_EQ(command.executable, folder + "orvane");
  EXPECT_EQ(command.file, p1024.substr(1));
}

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    m_worker.InitHandleMap();
    g_DebugSession.SetDebugPort(0);
    g_DebugSession.SetProgram("");
    g_DebugSession.SetRunInTerminal(false);
    NoInterpreter();
    UseClient(nullptr);
  }
  std::vector<std::string> Dispatch(const std::string& text) {
    m_worker.DispatchText(text.c_str());
    return m_session.Messages();
  }

  SessionScope m_session;
  OVDebugThread m_worker;
};

TEST_F(Launch, Initialize) {
  const std::string ok =
      R"("command":"initialize","body":{"supportsEvaluateForHovers":true,"supportsConditionalBreakpoints":true,"exceptionBreakpointFilters":[]}})";
  struct Case {
    const char* name;
    const char* arguments;
    const char* answer;  // the message's text after "seq" and "request_seq"
    bool linesStartAt1, pathFormatUri, runInTerminal;
  };
  std::string longText(600, 'z');
  std::string longArgs = R"({"pathFormat":")" + longText + "\"}";
  std::string longAnswer =
      R"("message":"initialize: bad value '{)" + longText + R"(}' for pathFormat")";
  const Case cases[] = {
      {"no arguments", nullptr, nullptr, true, true, false},
      {"all set",
       R"({"linesStartAt1":false,"pathFormat":"PATH","supportsRunInTerminalRequest":true})",
       nullptr, false, false, true},
      {"uri in capitals", R"({"pathFormat":"Uri"})", nullptr, true, true, false},
      {"pathFormat not a string", R"({"pathFormat":5})", nullptr, true, true, false},
      {"bad pathFormat keeps the earlier flag", R"({"linesStartAt1":false,"pathFormat":"file"})",
       R"("message":"initialize: bad value '{file}' for pathFormat")", false, true, false},
      {"long pathFormat", longArgs.c_str(), longAnswer.c_str(), true, true, false},
  };
  for (const Case& c : cases) {
    g_DebugSession.SetLinesStartAt1(true);
    g_DebugSession.SetPathFormatUri(true);
    g_DebugSession.SetRunInTerminal(false);
    std::string request = R"({"seq":4,"type":"request","command":"initialize")";
    if (c.arguments) request += std::string(R"(,"arguments":)") + c.arguments;
    std::vector<std::string> out = Dispatch(request + "}");
    ASSERT_EQ(out.size(), 1u) << c.name;
    if (c.answer)
      EXPECT_NE(out[0].find(c.answer), std::string::npos) << c.name << out[0];
    else
      EXPECT_NE(out[0].find(ok), std::string::npos) << c.name << out[0];
    // As the session now reads the editor's lines and paths.
    EXPECT_EQ(g_DebugSession.LineFromClient(1), c.linesStartAt1 ? 1 : 2) << c.name;
    std::string path = "file:///w/a.ov";
    g_DebugSession.PathFromClient(path);
    EXPECT_EQ(path, c.pathFormatUri ? "/w/a.ov" : "file:///w/a.ov") << c.name;
    EXPECT_EQ(g_DebugSession.RunInTerminal(), c.runInTerminal) << c.name;
  }
  // Without a home folder nothing else counts; the answer names
  // what was wrong with orvane.cnf, when that is known.
  g_DebugSession.SetInstallPath("");
  g_DebugSession.SetInstallPathError("");
  std::vector<std::string> out = Dispatch(
      R"({"seq":5,"type":"request","command":"initialize","arguments":{"pathFormat":"x"}})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("message":"settings -> Extensions -> Orvane -> orvane is null")"),
            std::string::npos);
  g_DebugSession.SetInstallPathError("/d/orvane.cnf: No such file or directory");
  out = Dispatch(R"({"seq":6,"type":"request","command":"initialize"})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(
      out[0].find(
          R"x("message":"settings -> Extensions -> Orvane -> orvane is null (/d/orvane.cnf: No such file or directory)")x"),
      std::string::npos)
      << out[0];
}

TEST_F(Launch, AnswersEachResultOfTheStart) {
  const char* launch =
      R"({"seq":8,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":4711}})";
  // Connected and ready: the answer, then "initialized", nothing signalled.
  std::vector<std::string> out = Dispatch(launch);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0],
            R"({"type":"response","success":true,"seq":1,"request_seq":8,"command":"launch"})");
  EXPECT_EQ(out[1], R"({"type":"event","seq":2,"event":"initialized"})");
  ASSERT_EQ(m_session.host.starts.size(), 1u);
  EXPECT_EQ(m_session.host.starts[0],
            (std::vector<std::string>{"/opt/ov/orvane", "-run", "-rootpath=/w", "-code=a.ov",
                                      "-debugport=4711"}));
  EXPECT_TRUE(m_session.host.stdinGiven);
  EXPECT_EQ(SessionProcess().Pid(), 4242);

  // A second launch while it runs starts nothing.
  out = Dispatch(launch);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("success":false)"), std::string::npos);
  EXPECT_NE(out[0].find(R"(launch.json: Missing property \"debugport\".)"), std::string::npos);
  EXPECT_EQ(m_session.host.starts.size(), 1u);
  EXPECT_EQ(SessionProcess().Pid(), 4242);

  // Once it has ended, launching works again; without the ready message
  // the answer is the version error with its cause.
  g_DebugSession.OnClose();
  m_session.client.connected = false;
  m_session.client.ready = false;
  m_session.host.reapable = false;
  EXPECT_EQ(SessionProcess().Pid(), 0);
  out = Dispatch(launch);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1], R"({"type":"event","seq":5,"event":"terminated"})");
  EXPECT_NE(
      out[2].find(
          R"x("message":"orvane version is too low. (no handshake on 127.0.0.1:4711 within 3 s)")x"),
      std::string::npos)
      << out[2];

  // No connection: the launch error, and the started process is ended.
  g_DebugSession.OnClose();
  m_session.Messages();
  m_session.client.connected = false;
  m_session.client.accept = false;
  m_session.host.reapable = false;
  m_session.host.kills.clear();
  long long start = m_session.clock.NowMs();
  out = Dispatch(launch);
  // Attempts from the start on, through the grace and the connection's
  // deadline.
  EXPECT_EQ(m_session.clock.NowMs() - start, kListenGraceMs + kConnectDeadlineMs);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(
      out[0].find(
          R"x("message":"launch.json: Missing property \"debugport\". (no connection to 127.0.0.1:4711 within 5 s: Connection refused)")x"),
      std::string::npos)
      << out[0];
  EXPECT_EQ(m_session.host.kills, std::vector<int>{4242});
  EXPECT_EQ(SessionProcess().Pid(), 0);
}

// An end queued behind a launch ("disconnect", the end of the input) goes
// ahead of it: a launch read while the session is ending starts nothing, and
// one under way gives up connecting at once, not after the deadlines.
TEST_F(Launch, TheSessionsEndGoesAheadOfALaunch) {
  const char* launch =
      R"({"seq":8,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":4711}})";
  const struct {
    const char* name;
    bool endBeforeTheStart;
    size_t starts;
    const char* answered;
  } cases[] = {
      {"the end before the launch", true, 0,
       R"({"type":"response","success":false,"seq":1,"request_seq":8,"message":"the session is ending","command":"launch"})"},
      {"the end while it connects", false, 1,
       R"x({"type":"response","success":false,"seq":1,"request_seq":8,"message":"launch.json: Missing property \"debugport\". (the session is ending)","command":"launch"})x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartSeq();
    m_session.client.accept = false;
    m_session.host.reapable = false;
    ForgetQueuedEnds();
    if (c.endBeforeTheStart) NoteQueuedEnd();
    m_session.host.onStart = [] { NoteQueuedEnd(); };
    long long start = m_session.clock.NowMs();
    std::vector<std::string> out = Dispatch(launch);
    m_session.host.onStart = nullptr;
    ForgetQueuedEnds();
    EXPECT_LT(m_session.clock.NowMs() - start, kListenGraceMs);
    EXPECT_EQ(m_session.host.starts.size(), c.starts);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.answered);
    m_session.host.starts.clear();
    g_DebugSession.OnClose();
    m_session.Messages();
  }
}

TEST_F(Launch, ConnectsAsSoonAsTheInterpreterListens) {
  // Attempts begin at the start, without a pause, and follow each other
  // closely: after 1 ms, then twice as long each time, 5 ms at the most.
  struct Case {
    int refused;
    long long ms;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {3, 1 + 2 + 4}, {8, 1 + 2 + 4 + 5 + 5 + 5 + 5 + 5}};
  for (const Case& c : cases) {
    m_session.client.ports.clear();
    m_session.client.refusals = c.refused;
    // It runs while it opens its port.
    m_session.host.reapable = false;
    long long start = m_session.clock.NowMs();
    std::vector<std::string> out = Dispatch(
        R"({"seq":8,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":4711}})");
    EXPECT_EQ(m_session.clock.NowMs() - start, c.ms) << c.refused;
    EXPECT_EQ(m_session.client.ports.size(), (size_t)c.refused + 1) << c.refused;
    ASSERT_EQ(out.size(), 2u) << c.refused;
    EXPECT_NE(out[0].find(R"("success":true)"), std::string::npos) << out[0];
    m_session.host.reapable = true;
    g_DebugSession.OnClose();
    m_session.client.connected = false;
    m_session.Messages();
  }
}

TEST_F(Launch, EachFailedStartNamesItsCause) {
  struct Case {
    const char* name;
    const char* arguments;  // null: no "arguments"
    int pid;                // what the start gives
    int startError;
    bool reapable;      // whether the started process has ended
    int endStatus;      // how, as waitpid gives it
    const char* cause;  // after the message's text and a blank
  };
  const Case cases[] = {
      {"no program ever given", nullptr, 4242, 0, true, 0, "(no program was given)"},
      {"a program path too short", R"({"program":"a.o"})", 4242, 0, true, 0,
       "(the program's path has 3 bytes, not 4 to 1024)"},
      {"no interpreter there", R"({"program":"/w/a.ov","debugport":4711})", -1, ENOENT, true, 0,
       "(cannot start /opt/ov/orvane: No such file or directory)"},
      {"an interpreter that may not run", R"({"program":"/w/a.ov","debugport":4711})", -1, EACCES,
       true, 0, "(cannot start /opt/ov/orvane: Permission denied)"},
      {"an interpreter that exits at once", R"({"program":"/w/a.ov","debugport":4711})", 4242, 0,
       true, 3 << 8, "(/opt/ov/orvane ended with exit status 3 before it opened port 4711)"},
      {"an interpreter killed at once", R"({"program":"/w/a.ov","debugport":4711})", 4242, 0, true,
       SIGKILL, "(/opt/ov/orvane was ended by signal 9 (Killed) before it opened port 4711)"},
  };
  m_session.client.accept = false;
  for (const Case& c : cases) {
    m_session.host.pid = c.pid;
    m_session.host.startError = c.startError;
    m_session.host.reapable = c.reapable;
    m_session.host.endStatus = c.endStatus;
    std::string request = R"({"seq":2,"type":"request","command":"launch")";
    if (c.arguments) request += std::string(R"(,"arguments":)") + c.arguments;
    std::vector<std::string> out = Dispatch(request + "}");
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(
        out[0],
        R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"launch.json: Missing property \"debugport\". )" +
            std::string(c.cause) + R"(","command":"launch"})")
        << c.name;
    EXPECT_EQ(SessionProcess().Pid(), c.pid > 0 ? 0 : c.pid) << c.name;
    RestartSeq();
  }

  // A launch that works leaves no cause behind; one while it runs names it.
  m_session.host.pid = 4242;
  m_session.client.accept = true;
  Dispatch(R"({"seq":3,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
  EXPECT_EQ(LaunchError(), "");
  std::vector<std::string> out = Dispatch(
      R"({"seq":4,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(
      out[0].find(R"x(Missing property \"debugport\". (an interpreter is running already)")x"),
      std::string::npos)
      << out[0];
  g_DebugSession.OnClose();
  m_session.client.connected = false;
}

// Only the interpreter that orvane.cnf names is ever run, and only on a
// script that is a file: otherwise the launch fails with the cause, and
// nothing is started, directly or in the editor's terminal.
TEST_F(Launch, NothingRunsWithoutAHomeFolderOrOnAScriptThatIsNoFile) {
  struct Case {
    const char* name;
    const char* homeFolder;
    const char* homeFolderError;
    const char* scriptProblem;
    const char* cause;  // after the message's text and a blank
  };
  const Case cases[] = {
      {"no orvane.cnf", "", "/d/orvane.cnf: No such file or directory", "",
       "(/d/orvane.cnf: No such file or directory)"},
      {"an empty folder in it", "", R"(/d/orvane.cnf: "orvanepath" is empty)", "",
       R"x((/d/orvane.cnf: \"orvanepath\" is empty))x"},
      {"no home folder, no reason known", "", "", "", "(no orvane.cnf was read)"},
      {"a missing script", "/opt/ov/", "", "No such file or directory",
       "(/w/a.ov: No such file or directory)"},
      {"a folder for a script", "/opt/ov/", "", "not a regular file",
       "(/w/a.ov: not a regular file)"},
  };
  for (bool terminal : {false, true}) {
    for (const Case& c : cases) {
      g_DebugSession.SetRunInTerminal(terminal);
      g_DebugSession.SetInstallPath(c.homeFolder);
      g_DebugSession.SetInstallPathError(c.homeFolderError);
      m_session.host.scriptProblem = c.scriptProblem;
      std::vector<std::string> out = Dispatch(
          R"({"seq":2,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
      ASSERT_EQ(out.size(), 1u) << c.name << terminal;
      EXPECT_EQ(
          out[0],
          R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"launch.json: Missing property \"debugport\". )" +
              std::string(c.cause) + R"(","command":"launch"})")
          << c.name << terminal;
      RestartSeq();
    }
  }
  EXPECT_TRUE(m_session.host.starts.empty());
  EXPECT_TRUE(m_session.client.ports.empty());
}

TEST(ProcessHost, AScriptIsARegularFileOrTheLinkToOne) {
  TempDir dir;
  dir.Write("a.ov", "print(1)\n");
  ASSERT_EQ(symlink((dir / "a.ov").c_str(), (dir / "link.ov").c_str()), 0);
  ASSERT_EQ(symlink((dir / "gone.ov").c_str(), (dir / "dangling.ov").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.ov").c_str(), 0644), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"a.ov", ""},
      {"link.ov", ""},
      {"missing.ov", "No such file or directory"},
      {"dangling.ov", "No such file or directory"},
      {"a.ov/x.ov", "Not a directory"},
      {"", "not a regular file"},  // the folder itself
      {"pipe.ov", "not a regular file"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SystemProcessHost()->ScriptProblem(dir / c.first), c.second) << c.first;
}

TEST_F(Launch, AFailedHandshakeNamesItsCauseAndClosesTheLink) {
  const char* launch =
      R"({"seq":2,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":4711}})";
  struct Case {
    const char* name;
    bool lostInHandshake;
    bool reapable;  // whether the started interpreter has ended
    int endStatus;  // how, as waitpid gives it
    const char* cause;
    std::vector<int> kills;
  };
  const Case cases[] = {
      {"no handshake in time",
       false,
       false,
       0,
       "(no handshake on 127.0.0.1:4711 within 3 s)",
       {4242}},
      // The interpreter could not listen on a port another program holds;
      // that program accepted the connection and never greeted.
      {"another program on the port",
       false,
       true,
       3 << 8,
       "(another program listens on 127.0.0.1:4711: it completed no handshake within 3 s, and "
       "/opt/ov/orvane ended with exit status 3)",
       {}},
      {"the connection closed in the handshake",
       true,
       false,
       0,
       "(the connection to 127.0.0.1:4711 closed during the handshake)",
       {4242}},
      {"the interpreter died in the handshake",
       true,
       true,
       SIGSEGV,
       "(the connection to 127.0.0.1:4711 closed during the handshake, and /opt/ov/orvane was "
       "ended by signal 11 (Segmentation fault))",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_session.client.ready = false;
    m_session.client.lostInHandshake = c.lostInHandshake;
    m_session.host.reapable = c.reapable;
    m_session.host.endStatus = c.endStatus;
    m_session.host.kills.clear();
    m_session.client.closes = 0;
    RestartSeq();
    // As in a fresh adapter: no connection has closed yet.
    NoConnectionEnded();
    std::vector<std::string> out = Dispatch(launch);
    // The answer alone: no "terminated", as after any failed launch.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(
        out[0],
        R"({"type":"response","success":false,"seq":1,"request_seq":2,"message":"orvane version is too low. )" +
            std::string(c.cause) + R"(","command":"launch"})");
    // The link is closed (by the adapter when the interpreter did not) and
    // the interpreter ended.
    EXPECT_FALSE(m_session.client.connected);
    EXPECT_EQ(m_session.client.closes, c.lostInHandshake ? 0 : 1);
    EXPECT_EQ(m_session.host.kills, c.kills);
    EXPECT_EQ(SessionProcess().Pid(), 0);
    // Nothing to end: "disconnect" is answered and the adapter serves on;
    // a later launch starts and connects anew.
    out = Dispatch(R"({"seq":3,"type":"request","command":"disconnect"})");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(g_DebugSession.SessionOver());
    m_session.client.ready = true;
    m_session.client.lostInHandshake = false;
    size_t starts = m_session.host.starts.size();
    out = Dispatch(launch);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[1].find(R"("event":"initialized")"), std::string::npos) << out[1];
    EXPECT_EQ(m_session.host.starts.size(), starts + 1);
    EXPECT_EQ(m_session.client.ports.back(), 4711);
    // That one ends.
    m_session.host.reapable = true;
    g_DebugSession.OnClose();
    m_session.client.connected = false;
    m_session.Messages();
  }

  // Through the editor's terminal "launch" has been answered already: the
  // failure reaches the console, then "terminated"; no "initialized".
  g_DebugSession.SetRunInTerminal(true);
  m_session.client.ready = false;
  m_session.client.closes = 0;
  Dispatch(launch);
  std::vector<std::string> out = Dispatch(
      R"({"seq":4,"type":"response","command":"runInTerminal","body":{"shellProcessId":321}})");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find(R"("category":"stderr")"), std::string::npos) << out[0];
  EXPECT_NE(
      out[0].find(
          R"("output":"orvane version is too low. (no handshake on 127.0.0.1:4711 within 3 s)\n")"),
      std::string::npos)
      << out[0];
  EXPECT_NE(out[1].find(R"("event":"terminated")"), std::string::npos) << out[1];
  EXPECT_EQ(m_session.client.closes, 1);
  EXPECT_FALSE(m_session.client.connected);
}

// For as long as it lives, the process may open only `spare` descriptors
// more: the limit is put just above the lowest number that is free (all
// below it are taken).
class FewDescriptors {
 public:
  explicit FewDescriptors(int spare) {
    getrlimit(RLIMIT_NOFILE, &m_saved);
    int lowest = dup(0);
    close(lowest);
    struct rlimit few = m_saved;
    few.rlim_cur = (rlim_t)(lowest + spare);
    setrlimit(RLIMIT_NOFILE, &few);
  }
  ~FewDescriptors() { setrlimit(RLIMIT_NOFILE, &m_saved); }

 private:
  struct rlimit m_saved;
};

TEST_F(Launch, WithoutItsOwnInputAndOutputNothingIsStarted) {
#ifdef OV_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's checks need descriptors of their own";
#endif
  // No /dev/null, no pipe for the output, no pipe for the errors: a child
  // started all the same would write into the adapter's own stream.
  for (int spare : {0, 1, 3}) {
    SCOPED_TRACE(spare);
    RestartSeq();
    std::vector<std::string> out;
    {
      FewDescriptors few(spare);
      out = Dispatch(
          R"({"seq":2,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":4711}})");
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(
        out[0],
        R"x({"type":"response","success":false,"seq":1,"request_seq":2,"message":"launch.json: Missing property \"debugport\". (cannot start /opt/ov/orvane: no input and output of its own: Too many open files)","command":"launch"})x");
    EXPECT_TRUE(m_session.host.starts.empty());
    EXPECT_EQ(SessionProcess().StdoutPipe(), -1);
    EXPECT_EQ(SessionProcess().StderrPipe(), -1);
  }
  // Nothing was left open: with the descriptors back, a launch works.
  Dispatch(R"({"seq":3,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
  EXPECT_EQ(m_session.host.starts.size(), 1u);
  EXPECT_EQ(LaunchError(), "");
  g_DebugSession.OnClose();
  m_session.client.connected = false;
}

TEST_F(Launch, ArgumentsAndThePort) {
  // No port: a free one is chosen and kept for later launches.
  std::vector<std::string> out = Dispatch(
      R"({"seq":1,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":0}})");
  ASSERT_EQ(out.size(), 2u);
  ASSERT_EQ(m_session.client.ports.size(), 1u);
  int port = m_session.client.ports[0];
  EXPECT_GT(port, 0);
  g_DebugSession.OnClose();
  m_session.client.connected = false;
  m_session.Messages();
  Dispatch(R"({"seq":2,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
  EXPECT_EQ(m_session.client.ports, (std::vector<int>{port, port}));

  struct Case {
    const char* request;
    const char* message;
  };
  const Case cases[] = {
      {R"({"seq":3,"type":"request","command":"launch","arguments":{"program":5}})",
       R"(launch.json: Missing property \"program\".)"},
      {R"({"seq":3,"type":"request","command":"launch","arguments":{}})",
       R"(launch.json: Missing property \"program\".)"},
      {R"({"seq":3,"type":"request","command":"launch","arguments":{"program":"a.o"}})",
       R"(launch.json: Missing property \"debugport\".)"},
  };
  for (const Case& c : cases) {
    g_DebugSession.OnClose();
    m_session.client.connected = false;
    m_session.Messages();
    size_t starts = m_session.host.starts.size();
    out = Dispatch(c.request);
    ASSERT_EQ(out.size(), 1u) << c.request;
    EXPECT_NE(out[0].find(c.message), std::string::npos) << out[0];
    EXPECT_EQ(m_session.host.starts.size(), starts) << c.request;
  }
}

TEST_F(Launch, ThroughTheEditorsTerminal) {
  g_DebugSession.SetRunInTerminal(true);
  std::vector<std::string> out = Dispatch(
      R"({"seq":3,"type":"request","command":"launch","arguments":{"program":"/my dir/a.ov","debugport":99}})");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(
      out[0],
      R"({"type":"request","seq":1,"command":"runInTerminal","arguments":{"title":"debug","kind":"integrated","cwd":"/my dir","args":["/opt/ov/orvane","-run","-rootpath=/my dir","-code=a.ov","-debugport=99"]}})");
  EXPECT_EQ(out[1],
            R"({"type":"response","success":true,"seq":2,"request_seq":3,"command":"launch"})");
  EXPECT_TRUE(m_session.host.starts.empty());
  EXPECT_TRUE(m_session.client.ports.empty());

  // A request of that name starts nothing.
  out = Dispatch(
      R"({"seq":4,"type":"request","command":"runInTerminal","body":{"shellProcessId":7}})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("success":false)"), std::string::npos);
  EXPECT_TRUE(m_session.client.ports.empty());

  // The answer: a pid as an integer, kept when positive; an interpreter
  // that never listens is reported with its cause once the connection's
  // deadline has passed, and the session ends.
  m_session.client.accept = false;
  out = Dispatch(
      R"({"seq":5,"type":"response","command":"runInTerminal","success":false,"body":{"shellProcessId":321}})");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find(R"("category":"stderr")"), std::string::npos) << out[0];
  EXPECT_NE(
      out[0].find(
          R"(launch.json: Missing property \"debugport\". (no connection to 127.0.0.1:99 within 5 s)"),
      std::string::npos)
      << out[0];
  EXPECT_NE(out[1].find(R"("event":"terminated")"), std::string::npos) << out[1];
  EXPECT_EQ(SessionProcess().Pid(), 321);
  EXPECT_GE(m_session.clock.slept, kListenGraceMs + kConnectDeadlineMs);
  EXPECT_FALSE(m_session.client.ports.empty());

  // One that listens: "initialized".
  m_session.client.accept = true;
  Dispatch(
      R"({"seq":8,"type":"request","command":"launch","arguments":{"program":"/my dir/a.ov","debugport":99}})");
  out = Dispatch(
      R"({"seq":9,"type":"response","command":"runInTerminal","body":{"shellProcessId":321}})");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(R"("event":"initialized")"), std::string::npos) << out[0];
  m_session.client.connected = false;

  // Without a pid no process is known.
  m_session.client.accept = true;
  Dispatch(R"({"seq":6,"type":"request","command":"launch","arguments":{"program":"a.ov"}})");
  out = Dispatch(
      R"({"seq":7,"type":"response","command":"runInTerminal","body":{"shellProcessId":-3}})");
  EXPECT_EQ(SessionProcess().Pid(), 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find("initialized"), std::string::npos);
}

// An editor that refuses to run the interpreter is waited out all the same
// (it may run it anyway); when nothing connects, the refusal and the
// editor's reason follow the cause of the failure.
TEST_F(Launch, ARefusedTerminalIsNamedAfterTheCause) {
  g_DebugSession.SetRunInTerminal(true);
  m_session.client.accept = false;
  const std::string cause = "no connection to 127.0.0.1:99 within 5 s: Connection refused";
  const std::string refused = "; the editor refused to run the interpreter in its terminal";
  const struct {
    const char* answer;  // the members after "command"
    std::string after;   // what follows the cause
  } cases[] = {
      {R"("success":false,"message":"no terminal")", refused + ": no terminal"},
      {R"("success":false)", refused},
      {R"("success":false,"message":"")", refused},
      {R"("success":false,"message":7)", refused},
      {R"("success":null,"message":"unknown terminal kind none")",
       refused + ": unknown terminal kind none"},
      {R"("success":true,"message":"no terminal")", ""},
      {R"("message":"no terminal")", ""},
      {R"("success":"false","message":"no terminal")", ""},
  };
  for (const auto& c : cases) {
    Dispatch(
        R"({"seq":3,"type":"request","command":"launch","arguments":{"program":"/w/a.ov","debugport":99}})");
    std::vector<std::string> out = Dispatch(
        std::string(R"({"seq":4,"type":"response","command":"runInTerminal",)") + c.answer + "}");
    ASSERT_EQ(out.size(), 2u) << c.answer;
    EXPECT_NE(out[0].find(R"("output":"launch.json: Missing property \"debugport\". ()" + cause +
                          c.after + ")\\n\""),
              std::string::npos)
        << out[0];
    EXPECT_NE(out[1].find(R"("event":"terminated")"), std::string::npos) << out[1];
  }
}

TEST_F(Launch, TheTerminalsAnswerNamesAProcessOnlyByAPositiveInteger) {
  g_DebugSession.SetRunInTerminal(true);
  struct Case {
    const char* body;  // null: no "body"
    int pid;
  };
  const Case cases[] = {
      {R"({"shellProcessId":321})", 321},
      // Past the range of a process id: no process, not the id it wraps to.
      {R"({"shellProcessId":4294968617})", 0},
      {R"({"shellProcessId":"321"})", 0},
      {R"({"shellProcessId":0})", 0},
      {R"({"shellProcessId":-3})", 0},
      {R"({"shellProcessId":321.5})", 0},
      {R"({"shellProcessId":321.0})", 321},
      // The process itself, when the shell is not named.
      {R"({"processId":321})", 321},
      {R"({"processId":321,"shellProcessId":654})", 654},
      {R"({"processId":321,"shellProcessId":0})", 321},
      {R"({"processId":321,"shellProcessId":"654"})", 321},
      {R"({"processId":321,"shellProcessId":null})", 321},
      {R"({"processId":"321"})", 0},
      {R"({"processId":321.5})", 0},
      {R"({"processId":-321})", 0},
      {R"({"processId":4294968617})", 0},
      {R"({})", 0},
      {R"([321])", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    std::string answer = R"({"seq":2,"type":"response","command":"runInTerminal","success":true)";
    if (c.body) answer += std::string(R"(,"body":)") + c.body;
    Dispatch(R"({"seq":1,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
    std::vector<std::string> out = Dispatch(answer + "}");
    ASSERT_EQ(out.size(), 1u) << answer;
    EXPECT_NE(out[0].find(R"("event":"initialized")"), std::string::npos) << answer;
    EXPECT_EQ(SessionProcess().Pid(), c.pid) << answer;
    // The end of the adapter's input signals the named process alone.
    m_session.host.kills.clear();
    g_DebugSession.EndInterpreter();
    EXPECT_EQ(m_session.host.kills, c.pid ? std::vector<int>{c.pid} : std::vector<int>{}) << answer;
    EXPECT_TRUE(m_session.host.starts.empty());
    m_session.client.connected = false;
  }
}

TEST_F(Launch, SessionOperationsAndStops) {
  // Nothing connected: nothing sent, and a wait ends at once.
  g_DebugSession.ConfigurationDone();
  EXPECT_FALSE(AskSession(QUERY_STACK, "the stack query", [] { return true; }));
  Dispatch(R"({"seq":1,"type":"request","command":"launch","arguments":{"program":"/w/a.ov"}})");
  Source source;
  source.path = "/a/b.ov";
  std::vector<Breakpoint> lines(2);
  lines[0].line = 3;
  lines[1].line = 7;
  g_DebugSession.SetBreakpoints(source, lines);
  g_DebugSession.SetBreakpoints(source, {});
  g_DebugSession.Next(1);
  g_DebugSession.StepIn(1);
  g_DebugSession.StepOut(1);
  g_DebugSession.Continue();
  std::vector<std::string> expected = {"clear /a/b.ov", "add /a/b.ov 3", "add /a/b.ov 7",
                                       "clear /a/b.ov", "next",          "stepIn",
                                       "stepOut",       "continue"};
  EXPECT_EQ(m_session.client.ops, expected);

  std::vector<Thread> threads;
  NoStopYet();
  g_DebugSession.GetThreads(threads);
  EXPECT_TRUE(threads.empty());
  m_session.Messages();
  SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 4, 3);
  SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 5, 3);
  std::vector<std::string> out = m_session.Messages();
  const char* stopped =
      R"("event":"stopped","body":{"threadId":3,"text":"thread3","reason":"breakpoint","preserveFocusHint":false,"description":"thread3","allThreadsStopped":true}})";
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0].find(stopped), std::string::npos) << out[0];
  EXPECT_NE(out[1].find(stopped), std::string::npos) << out[1];
  g_DebugSession.GetThreads(threads);
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0].id, 3);
  EXPECT_EQ(threads[0].name, "thread3");
  g_DebugSession.OnClose();
  m_session.client.connected = false;
}

}  // namespace
