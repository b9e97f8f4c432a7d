// Starting the interpreter directly with pipes for its output, the editor's
// terminal start, and the ends and reaping of the process.
#include "InterpreterProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "Clock.h"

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

std::string EndOfProcess(int status) {
  if (WIFEXITED(status)) return "ended with exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const char* name = strsignal(WTERMSIG(status));
    return "was ended by signal " + std::to_string(WTERMSIG(status)) +
           (name ? std::string(" (") + name + ")" : "");
  }
  return "ended";
}

InterpreterProcess::InterpreterProcess() : m_pHost(SystemProcessHost()) {}

bool InterpreterProcess::Start(const std::string& executable, const std::vector<std::string>& args,
                               std::string& why) {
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
    why = "cannot start " + executable + ": no input and output of its own: " + strerror(ioError);
    return false;
  }
  Platform::StartupInfo info;
  info.stdIn = devNull;
  info.stdOut = out[1];
  info.stdErr = err[1];
  int pid = m_pHost->Start(executable.c_str(), args, &info);
  int startError = errno;
  if (devNull >= 0) close(devNull);
  if (out[1] >= 0) close(out[1]);
  if (err[1] >= 0) close(err[1]);
  m_stdoutPipe = out[0];
  m_stderrPipe = err[0];
  Adopt(pid, pid > 0);
  if (pid <= 0) {
    why = "cannot start " + executable + ": " + strerror(startError);
    DrainOutput(true);
    return false;
  }
  return true;
}

bool InterpreterProcess::TakeTerminalAnswer(int pid) {
  if (!m_terminalPending) return false;
  m_terminalPending = false;
  Adopt(pid > 0 ? pid : 0, false);
  return true;
}

void InterpreterProcess::Kill() {
  if (m_pid > 0) m_pHost->Kill(m_pid);
}

bool InterpreterProcess::ReapEnded(int* status) {
  if (!ChildKnown() || !m_pHost->ReapEnded(m_pid, status)) return false;
  Adopt(0, false);
  return true;
}

void InterpreterProcess::End() {
  if (m_pid <= 0) return;
  m_pHost->Kill(m_pid);
  if (m_pidIsChild) m_pHost->Reap(m_pid, true, nullptr);
}

bool InterpreterProcess::AwaitEnd(long long deadline) {
  if (!ChildKnown() || m_pHost->Reap(m_pid, false, &m_closedEndStatus)) return false;
  m_reapPending = true;
  m_reapDeadline = deadline;
  return true;
}

bool InterpreterProcess::ReapAwaited() {
  if (m_pHost->Reap(m_pid, false, &m_closedEndStatus)) return true;
  if (g_pClock->NowMs() < m_reapDeadline) return false;
  m_pHost->Kill(m_pid);
  m_pHost->Reap(m_pid, true, nullptr);
  m_killedAtDeadline = true;
  return true;
}

void InterpreterProcess::AttachOutput(int stdoutPipe, int stderrPipe) {
  m_stdoutPipe = stdoutPipe;
  m_stderrPipe = stderrPipe;
  m_stdoutTail.clear();
  m_stderrTail.clear();
}
