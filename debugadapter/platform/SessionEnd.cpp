/*
 * Keeps a count of queued ends beside a wait of its own. NoteQueuedEnd raises the count before it
 * wakes, so a woken worker that asks SessionEnding finds the end already there.
 */
#include "SessionEnd.h"

#include <atomic>

#include "EndSignals.h"
#include "EventWait.h"

namespace {

// Made before main runs, so that a signal handler never makes it.
EventWait s_endingWait;
std::atomic<int> s_queuedEnds{0};

}  // namespace

void NoteQueuedEnd() {
  ++s_queuedEnds;
  s_endingWait.Wake();
}

void QueuedEndHandled() {
  int queued = s_queuedEnds.load();
  // Never goes below 0: a failed exchange reloads `queued`, and the loop tests it again.
  while (queued > 0 && !s_queuedEnds.compare_exchange_weak(queued, queued - 1)) {
  }
}

bool SessionEnding() { return s_queuedEnds.load() > 0 || ReceivedEndSignal() != 0; }

void PollUntilEnding(struct pollfd* fds, int count, long long deadline) {
  s_endingWait.Wait(fds, count, deadline);
}

void WakeForEnding() { s_endingWait.Wake(); }

void ForgetQueuedEnds() {
  s_queuedEnds.store(0);
  s_endingWait.TakeWakeUps();
}
