// Starting, signalling and reaping the interpreter's process, and looking at
// the script it is to run: the one place where the session reaches other
// processes and the files of a launch, so that tests can put a stub in its
// place and no test signals or waits for a real process by accident.
// (The retries of a launch and the deadlines of its waits are the clock's,
// Clock.h.)
#pragma once

#include <string>
#include <vector>

#include "Platform.h"

class IProcessHost {
 public:
  // Starts `path` with `args` after it, each one argument as it is, its
  // standard descriptors from `info`. The child's id, or -1 with errno
  // telling why (an executable that is missing or may not be run is found
  // out here, before anything starts). The child ends with the adapter: it
  // asks for SIGKILL when the adapter dies, and the end signals kill it
  // (EndSignals.h) until it is reaped.
  virtual int Start(const char* path, const std::vector<std::string>& args,
                    Platform::StartupInfo* info) = 0;
  // SIGKILL to `pid` (the platform's guards refuse 0, 1, negative ids and
  // the adapter itself).
  virtual bool Kill(int pid) = 0;
  // Reaps `pid` when it is a child of the adapter that has ended; with
  // `wait`, waits for it to end. True when the process is gone (reaped, or
  // not a child of this process at all). `status` (when not null) then
  // holds how it ended, as waitpid gives it, or -1 when it was not reaped
  // here.
  virtual bool Reap(int pid, bool wait, int* status) = 0;
  // Reaps `pid`, without waiting, when it is a child of the adapter that
  // has ended: true then, with how it ended in `status` (as waitpid gives
  // it).
  virtual bool ReapEnded(int pid, int* status) = 0;
  // Why `path` cannot be the script to run: "" when it names a regular file
  // (links followed), else the system's reason or "not a regular file".
  virtual std::string ScriptProblem(const std::string& path) = 0;
};

// The host that reaches the operating system through the platform layer.
IProcessHost* SystemProcessHost();
