#include "EndSignals.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "SessionEnd.h"

namespace {

const int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
const int kEndSignalCount = sizeof kEndSignals / sizeof kEndSignals[0];

// Lock-free, so that the handler may read and write them.
std::atomic<int> s_interpreter{0};
std::atomic<int> s_received{0};
std::atomic<int> s_wake{-1};
struct sigaction s_saved[kEndSignalCount];
bool s_caught = false;

void OnEndSignal(int signal) {
  int saved = errno;
  // The end is recorded before the interpreter is killed: the worker, which
  // sees the link close the moment it dies, must find the session ending
  // then, and answer what waited on the link as such.
  int none = 0;
  s_received.compare_exchange_strong(none, signal);
  int pid = s_interpreter.load();
  if (pid > 0) kill(pid, SIGKILL);
  int wake = s_wake.load();
  if (wake >= 0) {
    char byte = 0;
    ssize_t written = write(wake, &byte, 1);
    (void)written;  // a full pipe wakes the worker all the same
  }
  // A wait for the interpreter's reply gives up at once.
  WakeForEnding();
  errno = saved;
}

}  // namespace

void CatchEndSignals() {
  static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free atomics");
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // Reads and waits that the signal interrupts go on; the worker ends the
  // process at its next turn.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kEndSignalCount; ++i)
    sigaction(kEndSignals[i], &action, s_caught ? nullptr : &s_saved[i]);
  s_caught = true;
}

void RestoreEndSignals() {
  if (s_caught) {
    for (int i = 0; i < kEndSignalCount; ++i) sigaction(kEndSignals[i], &s_saved[i], nullptr);
  }
  s_caught = false;
  s_interpreter.store(0);
  s_received.store(0);
  s_wake.store(-1);
}

void SetStartedInterpreter(int pid) { s_interpreter.store(pid > 0 ? pid : 0); }

void SetEndSignalWake(int fd) { s_wake.store(fd >= 0 ? fd : -1); }

int ReceivedEndSignal() { return s_received.load(); }
