// An end that comes while the worker waits for the interpreter: queued by
// the reader, or an end signal. It ends such a wait at once and counts as
// ending until the worker has handled it.
#include "SessionEnd.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "EndSignals.h"
#include "FakeClock.h"

namespace {

// How long the wait lasted on the fake clock, with a deadline 60 s away.
long long WaitLasted(FakeClock& clock) {
  long long start = clock.NowMs();
  PollUntilEnding(nullptr, 0, start + 60000);
  return clock.NowMs() - start;
}

TEST(SessionEnd, AQueuedEndEndsTheWaitAtOnceUntilItIsHandled) {
  FakeClock clock;
  ForgetQueuedEnds();
  EXPECT_FALSE(SessionEnding());
  EXPECT_EQ(WaitLasted(clock), 60000);
  // Noted before the wait begins: the wait does not wait (no wake-up lost).
  NoteQueuedEnd();
  NoteQueuedEnd();
  EXPECT_TRUE(SessionEnding());
  EXPECT_EQ(WaitLasted(clock), 0);
  // Each end counts until it is handled; one handled too often counts
  // nothing.
  QueuedEndHandled();
  EXPECT_TRUE(SessionEnding());
  QueuedEndHandled();
  EXPECT_FALSE(SessionEnding());
  QueuedEndHandled();
  EXPECT_FALSE(SessionEnding());
  NoteQueuedEnd();
  EXPECT_TRUE(SessionEnding());
  EXPECT_EQ(WaitLasted(clock), 0);
  // The wake-up taken, a later wait waits again.
  QueuedEndHandled();
  EXPECT_EQ(WaitLasted(clock), 60000);
  // A test's clean slate: nothing queued, no wake-up waiting.
  NoteQueuedEnd();
  ForgetQueuedEnds();
  EXPECT_FALSE(SessionEnding());
  EXPECT_EQ(WaitLasted(clock), 60000);
}

TEST(SessionEnd, AnEndSignalEndsTheWaitAtOnce) {
  FakeClock clock;
  CatchEndSignals();
  raise(SIGHUP);
  EXPECT_TRUE(SessionEnding());
  EXPECT_EQ(WaitLasted(clock), 0);
  RestoreEndSignals();
  EXPECT_FALSE(SessionEnding());
  ForgetQueuedEnds();
}

}  // namespace
