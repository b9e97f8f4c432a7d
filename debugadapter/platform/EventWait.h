// The worker's one wait: it ends when another thread (or a signal handler)
// wakes it, when one of the descriptors it is given is ready, or at its
// deadline, whichever comes first, and not a moment later. A wake-up is a
// byte in a pipe that the wait watches beside the given descriptors: one
// that comes before the wait begins ends it at once, so none is lost.
// Deadlines are milliseconds of g_pClock (Clock.h), so that a test's clock
// lets one pass without real time.
#pragma once

#include <poll.h>

// poll(2) on `fds` until one is ready or `deadline` (milliseconds of
// g_pClock; -1: none) has come: the number ready; 0 when the deadline came
// or a signal interrupted the wait (the caller looks again).
int PollUntil(struct pollfd* fds, int count, long long deadline);

// The earlier of two deadlines, -1 standing for none.
inline long long EarlierDeadline(long long a, long long b) {
  return a < 0 ? b : b < 0 ? a : a < b ? a : b;
}

class EventWait {
 public:
  // What ended a wait, as bits: 0 when the deadline came first.
  static constexpr int kWoken = 1;
  static constexpr int kReady = 2;
  // The most descriptors one wait watches besides its own.
  static constexpr int kMaxDescriptors = 8;
  // Without a pipe (none could be made) a wait lasts at most this long, so
  // that a message posted meanwhile is still seen.
  static constexpr int kWithoutPipeMs = 1;

  EventWait();
  ~EventWait();

  // Ends the wait under way, or the next one, at once. Any thread may call
  // it; it only writes a byte, which a signal handler may do as well
  // through WakeDescriptor.
  void Wake();
  // The end a wake-up is written to; -1 without a pipe.
  int WakeDescriptor() const { return m_pipe[1]; }

  // Waits until a wake-up, one of `fds` (at most kMaxDescriptors; their
  // `revents` filled) is ready, or `deadline` comes. The wake-ups that came
  // are taken, so the next wait waits again.
  int Wait(struct pollfd* fds, int count, long long deadline);
  // Takes every wake-up there is, without waiting.
  void TakeWakeUps();

 private:
  int m_pipe[2] = {-1, -1};

  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;
};
