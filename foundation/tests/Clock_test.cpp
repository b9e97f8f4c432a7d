/*
 * Checks the real clock against a pipe and real waiting, then the fake one, whose time passes only
 * through waits and Advance. Both tests use an empty pipe for a wait that runs out and write one
 * byte for a wait that succeeds.
 */
#include "Clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "FakeClock.h"

namespace {

TEST(Clock, TheSystemsClockCountsRealTimeAndWaitsOnDescriptors) {
  Clock* clock = SystemClock();
  EXPECT_EQ(g_pClock, clock);
  long long before = clock->NowMs();
  clock->Sleep(0);
  clock->Sleep(-5);
  clock->Sleep(3);
  long long after = clock->NowMs();
  // Only a lower bound: the scheduler may make a sleep longer, and the calls with 0 and -5 add
  // nothing that is required.
  EXPECT_GE(after - before, 3);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct pollfd p = {fds[0], POLLIN, 0};
  EXPECT_EQ(clock->Poll(&p, 1, 0), 0);
  before = clock->NowMs();
  EXPECT_EQ(clock->Poll(&p, 1, 5), 0);
  EXPECT_GE(clock->NowMs() - before, 5);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_EQ(clock->Poll(&p, 1, 10000), 1);
  EXPECT_TRUE(p.revents & POLLIN);
  close(fds[0]);
  close(fds[1]);
}

TEST(Clock, AFakeClockMovesOnlyWhenWaitedOnAndPutsTheClockBackAfter) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct pollfd p = {fds[0], POLLIN, 0};
  {
    FakeClock fake;
    EXPECT_EQ(g_pClock, &fake);
    long long start = fake.NowMs();
    EXPECT_EQ(fake.NowMs(), start);
    fake.Sleep(1000);
    fake.Sleep(-1);
    EXPECT_EQ(fake.NowMs() - start, 1000);
    EXPECT_EQ(fake.slept, 1000);
    // Nothing to read: the whole wait passes; a look (0) takes no time.
    EXPECT_EQ(g_pClock->Poll(&p, 1, 60000), 0);
    EXPECT_EQ(g_pClock->Poll(&p, 1, 0), 0);
    EXPECT_EQ(fake.NowMs() - start, 61000);
    // What is there is seen at once.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    // The byte is there, so none of the 60000 ms pass: the next check expects 61000 + 5.
    EXPECT_EQ(g_pClock->Poll(&p, 1, 60000), 1);
    fake.Advance(5);
    EXPECT_EQ(fake.NowMs() - start, 61005);
    {
      FakeClock inner;
      EXPECT_EQ(g_pClock, &inner);
    }
    // The inner fake restores the clock it replaced, not the system's, so fakes nest.
    EXPECT_EQ(g_pClock, &fake);
  }
  EXPECT_EQ(g_pClock, SystemClock());
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
