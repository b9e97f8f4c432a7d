#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "AdapterPlatform.h"
#include "EndSignals.h"
#include "IProcessHost.h"

namespace {

// waitpid, again when a signal interrupts it.
int WaitFor(int pid, int options, int* status) {
  for (;;) {
    pid_t r = waitpid((pid_t)pid, status, options);
    if (r >= 0 || errno != EINTR) return (int)r;
  }
}

class SystemHost : public IProcessHost {
 public:
  int Start(const char* path, const std::vector<std::string>& args,
            Platform::StartupInfo* info) override {
    // A child that cannot run the executable can tell why only on its
    // standard error; what can be known beforehand is found out here.
    struct stat file;
    if (stat(path, &file) != 0) return -1;
    if (S_ISDIR(file.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    if (access(path, X_OK) != 0) return -1;
    // The interpreter ends with the adapter, also when the adapter is
    // killed.
    Platform::StartupInfo started = info ? *info : Platform::StartupInfo();
    started.endWithParent = true;
    int pid = Platform::StartProcess(path, args, &started);
    SetStartedInterpreter(pid);
    return pid;
  }
  bool Kill(int pid) override {
    if (pid <= 0) return false;
    return AdapterPlatform()->KillProcess((unsigned)pid, true);
  }
  bool Reap(int pid, bool wait, int* status) override {
    int ended = -1;
    int r = pid > 0 ? ReapStarted(pid, wait ? 0 : WNOHANG, &ended) : -1;
    bool gone = pid <= 0 || r == pid || (r < 0 && errno == ECHILD);
    if (status && gone) *status = r == pid ? ended : -1;
    return gone;
  }
  bool ReapEnded(int pid, int* status) override {
    return pid > 0 && ReapStarted(pid, WNOHANG, status) == pid;
  }
  std::string ScriptProblem(const std::string& path) override {
    struct stat file;
    if (stat(path.c_str(), &file) != 0) return strerror(errno);
    return S_ISREG(file.st_mode) ? "" : "not a regular file";
  }

 private:
  // WaitFor, with the end signals' handler kept from the id while it may
  // be reaped (and so be free for another process).
  static int ReapStarted(int pid, int options, int* status) {
    SetStartedInterpreter(0);
    int r = WaitFor(pid, options, status);
    if (r == 0) SetStartedInterpreter(pid);
    return r;
  }
};

}  // namespace

IProcessHost* SystemProcessHost() {
  static SystemHost s_host;
  return &s_host;
}
