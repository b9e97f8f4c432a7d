/*
 * Forwards starting, killing and sleeping to the platform layer, but collects ended children
 * itself with waitpid; callers share one instance.
 */
#include <errno.h>
#include <sys/wait.h>

#include "AdapterPlatform.h"
#include "IProcessHost.h"

namespace {

class SystemHost : public IProcessHost {
 public:
  int Start(const char* path, const char* args, Platform::StartupInfo* info) override {
    return AdapterPlatform()->OpenProcess(path, args, false, info);
  }
  bool Kill(int pid) override {
    // In POSIX, 0 and negative pids address process groups, so they stop here.
    if (pid <= 0) return false;
    return AdapterPlatform()->KillProcess((unsigned)pid, true);
  }
  bool Reap(int pid, bool wait) override {
    if (pid <= 0) return true;
    for (;;) {
      pid_t r = waitpid((pid_t)pid, nullptr, wait ? 0 : WNOHANG);
      if (r == (pid_t)pid) return true;
      if (r == 0) return false;
      if (errno == EINTR) continue;
      // ECHILD means the pid is no child of this process or was collected already: nothing is left
      // to reap.
      return errno == ECHILD;
    }
  }
  void Sleep(int ms) override { AdapterPlatform()->Sleep(ms); }
};

}  // namespace

IProcessHost* SystemProcessHost() {
  static SystemHost s_host;
  return &s_host;
}
