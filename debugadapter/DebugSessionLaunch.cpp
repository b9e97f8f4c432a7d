// Choosing the port, building the interpreter's command, starting it
// directly or through the editor's terminal, and connecting to it.
#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "Clock.h"
#include "DapEvents.h"
#include "DapMessage.h"
#include "DebugDeadlines.h"
#include "DebugSession.h"
#include "Log.h"
#include "Socket.h"

namespace {

std::string WorkingFolder() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer)) return buffer;
  return ".";
}

}  // namespace

bool OpenOutputPipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    ends[0] = ends[1] = -1;
    return false;
  }
  // Only the adapter's end must not block; the interpreter writes as usual.
  int flags = fcntl(ends[1], F_GETFL);
  if (flags >= 0) fcntl(ends[1], F_SETFL, flags & ~O_NONBLOCK);
#ifdef F_SETPIPE_SZ
  // Room for what the interpreter writes between two polls, so that it
  // seldom waits for the adapter; the system's default stays when refused.
  fcntl(ends[0], F_SETPIPE_SZ, kOutputPipeBytes);
#endif
  return true;
}

namespace {

// How a child that has ended ended, as a phrase.
std::string EndOfProcess(int status) {
  if (WIFEXITED(status)) return "ended with exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const char* name = strsignal(WTERMSIG(status));
    return "was ended by signal " + std::to_string(WTERMSIG(status)) +
           (name ? std::string(" (") + name + ")" : "");
  }
  return "ended";
}

}  // namespace

// The lengths of a program's path that a launch accepts, in bytes.
const size_t kMinProgramPath = 4;
const size_t kMaxProgramPath = 1024;

std::string InterpreterExecutable(const std::string& homeFolder) { return homeFolder + "orvane"; }

bool BuildLaunchCommand(const std::string& program, const std::string& homeFolder, int port,
                        LaunchCommand* out) {
  if (program.size() < kMinProgramPath || program.size() > kMaxProgramPath) return false;
  size_t cut = program.find_last_of("/\\");
  if (cut == std::string::npos) {
    out->folder.clear();
    out->file = program;
  } else {
    out->folder = program.substr(0, cut);
    out->file = program.substr(cut + 1);
  }
  out->executable = InterpreterExecutable(homeFolder);
  std::string portText = std::to_string(port);
  // A file name with a blank is quoted, or it would reach the interpreter
  // as two arguments.
  std::string code = out->file.find(' ') == std::string::npos ? out->file : "\"" + out->file + "\"";
  out->argLine = "-run -rootpath=\"" + out->folder + "\" -code=" + code + " -debugport=" + portText;
  out->args = {"-run", "-rootpath=" + out->folder, "-code=" + out->file, "-debugport=" + portText};
  return true;
}

int DebugSession::GetFreePort() {
  int fd = SocketListen("127.0.0.1", 0, 1);
  if (fd < 0) return 0;
  int port = SocketLocalPort(fd);
  SocketClose(fd);
  return port > 0 ? port : 0;
}

bool DebugSession::InterpreterRunning() {
  return (m_pid > 0 && m_pidIsChild) || m_terminalPending ||
         (m_pClient && m_pClient->IsConnected());
}

int DebugSession::StartInterpreter() {
  m_launchError.clear();
  // Only the interpreter that orvane.cnf names is run: without it the name
  // alone would be looked for in the working folder, the editor's.
  if (!HasInstallPath()) {
    m_launchError = m_installPathError.empty() ? "no orvane.cnf was read" : m_installPathError;
    return 0;
  }
  // A second interpreter could not connect (the client is taken) and would
  // hide the running one from "disconnect".
  if (InterpreterRunning()) {
    m_launchError = "an interpreter is running already";
    return 0;
  }
  // Each launch is configured anew, and its script let run once.
  m_configurationOpen = true;
  if (m_debugPort == 0) m_debugPort = GetFreePort();
  if (m_debugPort == 0) {
    m_launchError = std::string("no port could be opened on 127.0.0.1: ") + strerror(errno);
    return 0;
  }
  LaunchCommand command;
  if (!BuildLaunchCommand(m_program, m_installPath, m_debugPort, &command)) {
    m_launchError = m_program.empty()
                        ? "no program was given"
                        : "the program's path has " + std::to_string(m_program.size()) +
                              " bytes, not " + std::to_string(kMinProgramPath) + " to " +
                              std::to_string(kMaxProgramPath);
    return 0;
  }
  std::string problem = m_pHost->ScriptProblem(m_program);
  if (!problem.empty()) {
    m_launchError = m_program + ": " + problem;
    return 0;
  }

  if (m_runInTerminal) {
    RunInTerminalReverseRequest request(command.executable);
    request.args = command.args;
    size_t cut = m_program.find_last_of("/\\");
    if (cut == std::string::npos)
      request.cwd = WorkingFolder();
    else
      request.cwd = command.folder.empty() ? m_program.substr(0, 1) : command.folder;
    request.Send();
    m_terminalPending = true;
    return 1;
  }

  // The interpreter reads nothing of the adapter's input, and what it
  // writes must not reach the adapter's output: /dev/null and two pipes.
  // Without any of them (no descriptor left, say) the child would keep the
  // adapter's own stream in its place, and its output would break the
  // editor's messages: nothing is started then.
  int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int ioError = devNull < 0 ? errno : 0;
  int out[2], err[2];
  if (!OpenOutputPipe(out) && ioError == 0) ioError = errno;
  if (!OpenOutputPipe(err) && ioError == 0) ioError = errno;
  if (ioError != 0) {
    for (int fd : {devNull, out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    m_launchError = "cannot start " + command.executable +
                    ": no input and output of its own: " + strerror(ioError);
    return 0;
  }
  Platform::StartupInfo info;
  info.stdIn = devNull;
  info.stdOut = out[1];
  info.stdErr = err[1];
  int pid = m_pHost->Start(command.executable.c_str(), command.argLine.c_str(), &info);
  int startError = errno;
  if (devNull >= 0) close(devNull);
  if (out[1] >= 0) close(out[1]);
  if (err[1] >= 0) close(err[1]);
  m_stdoutPipe = out[0];
  m_stderrPipe = err[0];
  m_pid = pid;
  m_pidIsChild = pid > 0;
  if (pid <= 0) {
    m_launchError = "cannot start " + command.executable + ": " + strerror(startError);
    DrainOutput(true);
    return 0;
  }
  g_pClock->Sleep(kStartPauseMs);
  int result = ConnectInterpreter();
  if (result != 1) {
    // Nothing is left running after a failed launch: a later one may try
    // again.
    EndInterpreter();
    DrainOutput(true);
  }
  return result;
}

int DebugSession::ConnectInterpreter() {
  m_pClient = m_pGetClient(&m_debug);
  m_ready = false;
  long long deadline = g_pClock->NowMs() + kConnectDeadlineMs;
  std::string port = std::to_string(m_debugPort);
  for (;;) {
    errno = 0;
    m_handshaking = true;
    bool connected = m_pClient->Connect("127.0.0.1", m_debugPort);
    if (connected && !m_ready) FailHandshake();
    m_handshaking = false;
    if (connected) return m_ready ? 1 : 2;
    int error = errno;
    DrainOutput(false);
    if (m_pClient->IsConnected()) {
      m_launchError = "the connection to an interpreter is open already";
      break;
    }
    if (g_pClock->NowMs() >= deadline) {
      m_launchError = "no connection to 127.0.0.1:" + port + " within " +
                      std::to_string(kConnectDeadlineMs / 1000) + " s" +
                      (error ? std::string(": ") + strerror(error) : std::string());
      break;
    }
    // A started interpreter that has ended will never listen.
    int status = 0;
    if (m_pid > 0 && m_pidIsChild && m_pHost->ReapEnded(m_pid, &status)) {
      m_launchError = InterpreterExecutable(m_installPath) + " " + EndOfProcess(status) +
                      " before it opened port " + port;
      m_pid = 0;
      m_pidIsChild = false;
      break;
    }
    g_pClock->Sleep(50);
  }
  if (g_pLog) g_pLog->Error("connect debug port err! %d", m_debugPort);
  return 0;
}

void DebugSession::FailHandshake() {
  std::string link = "127.0.0.1:" + std::to_string(m_debugPort);
  std::string waited = std::to_string(kHandshakeDeadlineMs / 1000) + " s";
  bool open = m_pClient->IsConnected();
  std::string cause = open ? "no handshake on " + link + " within " + waited
                           : "the connection to " + link + " closed during the handshake";
  int status = 0;
  if (m_pid > 0 && m_pidIsChild && m_pHost->ReapEnded(m_pid, &status)) {
    std::string ended = InterpreterExecutable(m_installPath) + " " + EndOfProcess(status);
    // What kept the connection open was not the interpreter started here:
    // that one could not listen on a port already taken.
    cause = open ? "another program listens on " + link + ": it completed no handshake within " +
                       waited + ", and " + ended
                 : cause + ", and " + ended;
    m_pid = 0;
    m_pidIsChild = false;
  }
  m_launchError = cause;
  m_pClient->Close();
}

void DebugSession::KillInterpreter() {
  if (m_pid > 0) m_pHost->Kill(m_pid);
}

int DebugSession::FinishTerminalStart(int shellProcessId) {
  if (!m_terminalPending) return -1;
  m_terminalPending = false;
  g_pClock->Sleep(kStartPauseMs);
  m_pid = shellProcessId > 0 ? shellProcessId : 0;
  m_pidIsChild = false;
  return ConnectInterpreter();
}

std::string DebugSession::StartFailure(int result) const {
  return WithCause(
      result == 2 ? "orvane version is too low." : "launch.json: Missing property \"debugport\".",
      m_launchError);
}
