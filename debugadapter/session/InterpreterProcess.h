// The interpreter's process as the session knows it: its id and whether it
// is the adapter's own child, a start through the editor's terminal that
// awaits the editor's answer, the pipes of its output with the start of a
// character that the last read of each cut off, and the wait for a child
// whose connection has closed. Processes are started, signalled and reaped
// through the host, which tests replace.
#pragma once

#include <string>
#include <vector>

#include "IProcessHost.h"

// The interpreter's standard output or error: a pipe whose both ends are
// close-on-exec (the child's copies made by dup2 are not), whose read end
// never blocks, and which holds up to kOutputPipeBytes where the system
// allows it. False (both ends -1) when none could be made.
constexpr int kOutputPipeBytes = 1 << 20;
bool OpenOutputPipe(int ends[2]);

// How a process ended, from its status as waitpid gives it, as the rest of
// a sentence about it: "ended with exit status 3", "was ended by signal 9
// (Killed)".
std::string EndOfProcess(int status);

class InterpreterProcess {
 public:
  InterpreterProcess();

  // Where processes are started, signalled and reaped.
  IProcessHost* Host() const { return m_pHost; }
  void SetHost(IProcessHost* host) { m_pHost = host; }

  // The process: 0 none, -1 a failed start.
  int Pid() const { return m_pid; }
  // Whether Pid() is the adapter's own child (a direct start), to be
  // reaped; the editor's terminal process is not.
  bool IsChild() const { return m_pidIsChild; }
  // Whether a child started here is known (it has not been reaped).
  bool ChildKnown() const { return m_pid > 0 && m_pidIsChild; }
  // Takes `pid` as the interpreter's process, the adapter's child or not.
  void Adopt(int pid, bool child) {
    m_pid = pid;
    m_pidIsChild = child;
  }
  // Forgets the process (a reaped id may soon name another one), any wait
  // for its end and how it ended.
  void Forget() {
    m_reapPending = false;
    m_closedEndStatus = -1;
    m_killedAtDeadline = false;
    Adopt(0, false);
  }

  // Starts `executable` with `args`, reading nothing of the adapter's
  // input, its output and errors into two pipes. False with `why` set when
  // nothing started (what the pipes hold already is forwarded then); the
  // id is kept as the host gave it.
  bool Start(const std::string& executable, const std::vector<std::string>& args, std::string& why);

  // A start through the editor's terminal awaits the editor's answer.
  bool TerminalPending() const { return m_terminalPending; }
  void AwaitTerminal() { m_terminalPending = true; }
  // The editor's answer: false when no start awaited it; else the process
  // its terminal started (`pid` when positive, else none) is taken as the
  // interpreter's.
  bool TakeTerminalAnswer(int pid);

  // SIGKILL to the process, when one is known.
  void Kill();
  // A child started here that has ended is reaped and forgotten: true then,
  // with how it ended in `status` (as waitpid gives it).
  bool ReapEnded(int* status);
  // Kills the process, and reaps it when it is the adapter's child.
  void End();

  // The connection has closed: true when a child started here still runs
  // and is now awaited until `deadline` (milliseconds of g_pClock).
  bool AwaitEnd(long long deadline);
  // Whether a child is awaited after its connection closed.
  bool Reaping() const { return m_reapPending; }
  // While it is awaited: true once it is gone, reaped after its end or
  // killed at the deadline; false while it still has time.
  bool ReapAwaited();
  // Once the child whose connection closed is gone (until Forget): how it
  // ended as waitpid gives it, or -1 when that is not known (it was killed
  // at the deadline, or not reaped here).
  int ClosedEndStatus() const { return m_closedEndStatus; }
  // Whether it outlived its deadline and was killed.
  bool KilledAtDeadline() const { return m_killedAtDeadline; }

  // Forwards what the interpreter has written as "output" events, each cut
  // after a whole character; without `toEnd`, until its pipes stay empty or
  // a poll's share is spent; with `toEnd`, until they are empty, and closes
  // them.
  void DrainOutput(bool toEnd);
  // The read ends of the output pipes; -1 when none.
  int StdoutPipe() const { return m_stdoutPipe; }
  int StderrPipe() const { return m_stderrPipe; }
  // Reads the interpreter's output from these read ends (-1: none); the
  // starts of characters waiting from earlier pipes are dropped.
  void AttachOutput(int stdoutPipe, int stderrPipe);
  // Whether no start of a character waits for its rest.
  bool NoTailWaits() const { return m_stdoutTail.empty() && m_stderrTail.empty(); }

 private:
  IProcessHost* m_pHost;
  int m_pid = 0;
  bool m_pidIsChild = false;
  bool m_terminalPending = false;
  int m_stdoutPipe = -1;
  int m_stderrPipe = -1;
  std::string m_stdoutTail;
  std::string m_stderrTail;
  bool m_reapPending = false;
  long long m_reapDeadline = 0;
  int m_closedEndStatus = -1;
  bool m_killedAtDeadline = false;
};
