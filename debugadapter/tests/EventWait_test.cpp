// The worker's wait ends at the first of a wake-up, a ready descriptor and
// its deadline, and not a moment later.
#include "EventWait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

#include "FakeClock.h"
#include "Socket.h"

namespace {

// A pipe for the tests, closed at the end.
struct TestPipe {
  TestPipe() { EXPECT_EQ(pipe(ends), 0); }
  ~TestPipe() {
    close(ends[0]);
    close(ends[1]);
  }
  int ends[2] = {-1, -1};
};

// The test's clock, recording the timeout of each wait on descriptors. A
// wait asked to last for ever lasts a moment of real time instead (and the
// whole of a long one on this clock), so that a wait that should not block
// fails the test rather than hanging it.
class PollRecorder : public FakeClock {
 public:
  int Poll(struct pollfd* fds, nfds_t count, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    return FakeClock::Poll(fds, count, timeoutMs);
  }
  std::vector<int> timeouts;
};

// A deadline that has come, or passed long ago, ends the wait at once: the
// poll is asked to wait 0 ms, and no time passes.
TEST(EventWait, ADeadlineAlreadyComeEndsTheWaitAtOnce) {
  for (long long ago : {0LL, 1LL, 5000LL}) {
    SCOPED_TRACE("the deadline passed " + std::to_string(ago) + " ms ago");
    PollRecorder clock;
    EventWait wait;
    TestPipe watched;
    struct pollfd fd = {watched.ends[0], POLLIN, 0};
    const long long start = clock.NowMs();
    EXPECT_EQ(wait.Wait(&fd, 1, start - ago), 0);
    // The session's own waits on the link poll the same way.
    EXPECT_EQ(PollUntil(&fd, 1, start - ago), 0);
    EXPECT_EQ(clock.timeouts, (std::vector<int>{0, 0}));
    EXPECT_EQ(clock.NowMs(), start);
  }
}

TEST(EventWait, EndsAtTheFirstOfAWakeUpAReadyDescriptorAndTheDeadline) {
  struct Case {
    const char* name;
    // Done before the wait.
    std::function<void(EventWait&, TestPipe&)> before;
    int result;
    long long waitedMs;
  };
  const long long kDeadlineMs = 3000;
  const Case cases[] = {
      {"nothing: the deadline", [](EventWait&, TestPipe&) {}, 0, kDeadlineMs},
      {"a message posted before", [](EventWait& w, TestPipe&) { w.Wake(); }, EventWait::kWoken, 0},
      {"several posted: one wait",
       [](EventWait& w, TestPipe&) {
         w.Wake();
         w.Wake();
         w.Wake();
       },
       EventWait::kWoken, 0},
      {"a byte written to the wake-up's end (a signal handler)",
       [](EventWait& w, TestPipe&) { ASSERT_EQ(write(w.WakeDescriptor(), "", 1), 1); },
       EventWait::kWoken, 0},
      {"a descriptor ready",
       [](EventWait&, TestPipe& p) { ASSERT_EQ(write(p.ends[1], "x", 1), 1); }, EventWait::kReady,
       0},
      {"both",
       [](EventWait& w, TestPipe& p) {
         w.Wake();
         ASSERT_EQ(write(p.ends[1], "x", 1), 1);
       },
       EventWait::kWoken | EventWait::kReady, 0},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    EventWait wait;
    TestPipe watched;
    c.before(wait, watched);
    struct pollfd fd = {watched.ends[0], POLLIN, 0};
    long long start = clock.NowMs();
    EXPECT_EQ(wait.Wait(&fd, 1, start + kDeadlineMs), c.result) << c.name;
    EXPECT_EQ(clock.NowMs() - start, c.waitedMs) << c.name;
    EXPECT_EQ((fd.revents & POLLIN) != 0, (c.result & EventWait::kReady) != 0) << c.name;
    // The wake-ups were taken: the next wait (the descriptor not watched)
    // lasts until its deadline.
    start = clock.NowMs();
    EXPECT_EQ(wait.Wait(nullptr, 0, start + kDeadlineMs), 0) << c.name;
    EXPECT_EQ(clock.NowMs() - start, kDeadlineMs) << c.name;
  }
}

TEST(EventWait, AWaitWithoutDeadlineEndsWhenAnotherThreadPostsOrAPeerSends) {
  // On the system's clock: another thread acts while the wait runs.
  int listener = SocketListen("127.0.0.1", 0, 1);
  ASSERT_GE(listener, 0);
  int ours = SocketConnect("127.0.0.1", SocketLocalPort(listener), 5000);
  int peer = SocketAccept(listener, 5000);
  SocketClose(listener);
  ASSERT_GE(ours, 0);
  ASSERT_GE(peer, 0);
  struct Case {
    const char* name;
    std::function<void(EventWait&)> act;
    int result;
  };
  const Case cases[] = {
      {"a message posted", [](EventWait& w) { w.Wake(); }, EventWait::kWoken},
      {"the interpreter's frame",
       [peer](EventWait&) { EXPECT_TRUE(SocketSendAll(peer, "frame", 5, 5000)); },
       EventWait::kReady},
  };
  for (const Case& c : cases) {
    EventWait wait;
    struct pollfd fd = {ours, POLLIN, 0};
    std::thread other([&] {
      usleep(20000);
      c.act(wait);
    });
    EXPECT_EQ(wait.Wait(&fd, 1, -1), c.result) << c.name;
    other.join();
  }
  SocketClose(ours);
  SocketClose(peer);
}

}  // namespace
