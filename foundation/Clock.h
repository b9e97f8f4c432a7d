// The one clock of every deadline: monotonic milliseconds, the pause of a
// loop that waits for a deadline, and the wait on descriptors that a
// deadline bounds. Everything that counts time towards a deadline reads it
// through g_pClock, so that a test can put a clock of its own in its place
// and a deadline then passes at once, the same way on any machine.
#pragma once

#include <poll.h>

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds of the system's monotonic clock.
  virtual long long NowMs();
  // Pauses `ms` milliseconds; nothing when ms <= 0.
  virtual void Sleep(int ms);
  // poll(2): waits up to `timeoutMs` (0: not at all) until one of `fds` is
  // ready. The number ready, 0 when the time ran out, -1 with errno.
  virtual int Poll(struct pollfd* fds, nfds_t count, int timeoutMs);
};

// The system's clock.
Clock* SystemClock();

// The clock in use: the system's, unless a test has put its own in place
// (and puts the one before back when it ends). Nothing but a test changes
// it: the adapter's threads read it unguarded.
extern Clock* g_pClock;
