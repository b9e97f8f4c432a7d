/*
 * Combines poll with a nonblocking pipe into a wait that other threads can end. Wake writes a
 * byte, Wait polls the read end in slot 0 ahead of the caller's descriptors, and TakeWakeUps
 * empties the pipe so that old bytes do not end the next wait.
 */
#include "EventWait.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "Clock.h"

namespace {

// Both ends never block (a full pipe already holds a wake-up) and are
// close-on-exec, so that a started interpreter holds neither.
bool OpenWakePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) return true;
  ends[0] = ends[1] = -1;
  return false;
}

}  // namespace

int PollUntil(struct pollfd* fds, int count, long long deadline) {
  int timeout = -1;
  if (deadline >= 0) {
    long long left = deadline - g_pClock->NowMs();
    // poll takes a relative int: at clock 1000 a deadline of 1250 gives 250, one already past
    // gives 0 and only looks, and a distant one is cut to the largest int.
    timeout = (int)std::max(0LL, std::min(left, 0x7fffffffLL));
  }
  int ready = g_pClock->Poll(fds, (nfds_t)count, timeout);
  return ready > 0 ? ready : 0;
}

EventWait::EventWait() { OpenWakePipe(m_pipe); }

EventWait::~EventWait() {
  for (int end : m_pipe)
    if (end >= 0) close(end);
}

void EventWait::Wake() {
  if (m_pipe[1] < 0) return;
  char byte = 0;
  ssize_t written = write(m_pipe[1], &byte, 1);
  (void)written;  // a full pipe holds a wake-up already
}

void EventWait::TakeWakeUps() {
  char bytes[64];
  while (read(m_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

int EventWait::Wait(struct pollfd* fds, int count, long long deadline) {
  count = std::max(0, std::min(count, kMaxDescriptors));
  struct pollfd all[kMaxDescriptors + 1];
  all[0] = {m_pipe[0], POLLIN, 0};
  // `revents` starts at 0, so a poll that fails or is interrupted reports nothing as ready.
  for (int i = 0; i < count; ++i) all[i + 1] = {fds[i].fd, fds[i].events, 0};
  // poll ignores a negative descriptor, so slot 0 can't end this wait; the short deadline does.
  if (m_pipe[0] < 0) {
    long long soon = g_pClock->NowMs() + kWithoutPipeMs;
    deadline = EarlierDeadline(deadline, soon);
  }
  PollUntil(all, count + 1, deadline);
  int result = 0;
  if (all[0].revents) {
    TakeWakeUps();
    result |= kWoken;
  }
  for (int i = 0; i < count; ++i) {
    fds[i].revents = all[i + 1].revents;
    if (fds[i].revents) result |= kReady;
  }
  return result;
}
