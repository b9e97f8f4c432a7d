/*
 * Backs g_pClock with one static object that reads monotonic time, sleeps and polls.
 */
#include "Clock.h"

#include <time.h>
#include <unistd.h>

namespace {

Clock s_systemClock;

}  // namespace

Clock* g_pClock = &s_systemClock;

Clock* SystemClock() { return &s_systemClock; }

long long Clock::NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Part milliseconds are dropped: 2 s and 1,999,999 ns give 2001.
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void Clock::Sleep(int ms) {
  if (ms <= 0) return;
  usleep((useconds_t)ms * 1000);
}

int Clock::Poll(struct pollfd* fds, nfds_t count, int timeoutMs) {
  return poll(fds, count, timeoutMs);
}
