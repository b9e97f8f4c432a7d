// Choosing the port, building the interpreter's command, starting it
// directly or through the editor's terminal, and connecting to it.
#include <errno.h>
#include <unistd.h>

#include <algorithm>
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
  out->args = {"-run", "-rootpath=" + out->folder, "-code=" + out->file,
               "-debugport=" + std::to_string(port)};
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
  return m_process.ChildKnown() || m_process.TerminalPending() || Connected();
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
  std::string problem = m_process.Host()->ScriptProblem(m_program);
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
    m_process.AwaitTerminal();
    return 1;
  }

  if (!m_process.Start(command.executable, command.args, m_launchError)) return 0;
  int result = ConnectInterpreter();
  if (result != 1) {
    // Nothing is left running after a failed launch: a later one may try
    // again.
    EndInterpreter();
    m_process.DrainOutput(true);
  }
  return result;
}

int DebugSession::ConnectInterpreter() {
  m_pClient = m_pGetClient(&m_debug);
  m_ready = false;
  // Tried from the start on, so that an interpreter is connected to as
  // soon as it listens; it has its grace to open the port first.
  long long deadline = g_pClock->NowMs() + kListenGraceMs + kConnectDeadlineMs;
  int retryMs = kConnectRetryFirstMs;
  std::string port = std::to_string(m_debugPort);
  for (;;) {
    errno = 0;
    m_handshaking = true;
    bool connected = m_pClient->Connect("127.0.0.1", m_debugPort);
    if (connected && !m_ready) FailHandshake();
    m_handshaking = false;
    if (connected) return m_ready ? 1 : 2;
    int error = errno;
    m_process.DrainOutput(false);
    if (m_pClient->IsConnected()) {
      m_launchError = "the connection to an interpreter is open already";
      break;
    }
    if (Ending()) {
      m_launchError = "the session is ending";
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
    if (m_process.ReapEnded(&status)) {
      m_launchError = InterpreterExecutable(m_installPath) + " " + EndOfProcess(status) +
                      " before it opened port " + port;
      break;
    }
    g_pClock->Sleep((int)std::min<long long>(retryMs, deadline - g_pClock->NowMs()));
    retryMs = std::min(retryMs * 2, kConnectRetryMostMs);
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
  if (m_process.ReapEnded(&status)) {
    std::string ended = InterpreterExecutable(m_installPath) + " " + EndOfProcess(status);
    // What kept the connection open was not the interpreter started here:
    // that one could not listen on a port already taken.
    cause = open ? "another program listens on " + link + ": it completed no handshake within " +
                       waited + ", and " + ended
                 : cause + ", and " + ended;
  }
  m_launchError = cause;
  m_pClient->Close();
}

void DebugSession::KillInterpreter() { m_process.Kill(); }

int DebugSession::FinishTerminalStart(int pid, const std::string& refusal) {
  if (!m_process.TakeTerminalAnswer(pid)) return -1;
  int result = ConnectInterpreter();
  if (result != 1 && !refusal.empty())
    m_launchError += (m_launchError.empty() ? "" : "; ") + refusal;
  return result;
}

std::string DebugSession::StartFailure(int result) const {
  return WithCause(
      result == 2 ? "orvane version is too low." : "launch.json: Missing property \"debugport\".",
      m_launchError);
}
