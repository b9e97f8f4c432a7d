// A clock whose time passes only when the code under test waits: a pause
// moves it on by its length at once, and a wait on descriptors that finds
// nothing ready moves it on by the whole wait. So a deadline that nothing
// meets passes at once and on the same readings, however loaded the
// machine; what is ready (bytes already sent, a loopback connection) is
// seen as it is. While it lives it is the clock in use; the one before it
// comes back when it ends. Neither g_pClock nor the fake's time is guarded:
// a test puts one in place, and lets it go, only while no other thread of
// the test process reads the clock (a writer thread that only writes to a
// pipe or a socket does not). A wait with no deadline ends only when a
// descriptor it watches is ready: when none is within ten seconds of real
// time, the code under test waits for what never comes, which fails the
// test (a fuzz target, built without GoogleTest, aborts), naming the
// descriptors watched, and the wait ends as if a day had passed.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Clock.h"
#include "Restore.h"

#ifdef OV_GTEST
#include <gtest/gtest.h>
#endif

class FakeClock : public Clock {
 public:
  FakeClock() : m_restore(g_pClock) { g_pClock = this; }

  long long NowMs() override { return m_now; }
  void Sleep(int ms) override {
    if (ms <= 0) return;
    m_now += ms;
    slept += ms;
  }
  // Looks at the descriptors, giving what is on its way a moment of real
  // time; then the wait is over, at once, as if its whole time had passed.
  // A wait for writability gets the longer moment: what it waits for is
  // the kernel's own work (a loopback connection being made or refused, a
  // send buffer the peer drains), which a loaded machine may put off for
  // more than a millisecond, and which ends that wait as soon as it is done.
  int Poll(struct pollfd* fds, nfds_t count, int timeoutMs) override {
    if (timeoutMs < 0) {
      // Nothing on this clock ends it: only what the descriptors await,
      // for which it gives real time, as a test's wait does.
      int ready = Clock::Poll(fds, count, kUnendingRealMs);
      if (ready != 0) return ready;
      WaitWithoutEnd(fds, count);
      m_now += kDayMs;
      return 0;
    }
    int realMs = kRealWaitMs;
    for (nfds_t i = 0; i < count; ++i)
      if (fds[i].events & POLLOUT) realMs = kRealWaitForKernelMs;
    int ready = Clock::Poll(fds, count, std::min(timeoutMs, realMs));
    if (ready == 0 && timeoutMs > 0) m_now += timeoutMs;
    return ready;
  }

  // Says that a poll of `fds` was asked to wait for ever.
  static void WaitWithoutEnd(const struct pollfd* fds, nfds_t count) {
    std::string watched;
    for (nfds_t i = 0; i < count; ++i)
      watched += (i ? ", " : "") + std::string("descriptor ") + std::to_string(fds[i].fd) +
                 ((fds[i].events & POLLOUT) ? " writable" : " readable");
    std::string what = "a wait with no deadline on the fake clock found nothing ready in " +
                       std::to_string(kUnendingRealMs) + " ms; it watched " +
                       (count ? watched : std::string("nothing"));
#ifdef OV_GTEST
    ADD_FAILURE() << what;
#else
    fprintf(stderr, "%s\n", what.c_str());
    abort();
#endif
  }

  // Moves the time on by `ms`.
  void Advance(long long ms) { m_now += ms; }

  // The milliseconds paused so far.
  long long slept = 0;

 private:
  static constexpr int kDayMs = 24 * 3600 * 1000;
  static constexpr int kUnendingRealMs = 10000;
  static constexpr int kRealWaitMs = 1;
  static constexpr int kRealWaitForKernelMs = 200;

  Restore<Clock*> m_restore;
  // Any start will do: only differences count.
  long long m_now = 1000000;
};
