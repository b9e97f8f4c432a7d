#include "MsgThread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "AdapterPlatform.h"
#include "FailAllocations.h"
#include "FakeClock.h"
#include "MsgBuffer.h"
#include "WaitUntil.h"

namespace {

MsgBuffer* Message(int value) {
  auto* msg = new MsgBuffer();
  msg->WriteInt32(value);
  return msg;
}

struct Firing {
  unsigned id;
  int count;
  uint32_t tick;
};

// Records what the loop hands it. What it records is read only after the
// thread has been stopped, or through the atomic counters.
class Recorder : public MsgThread {
 public:
  // A test that fails while its worker runs leaves by its assertion: the
  // worker ends here, before what it records and its lock are freed.
  ~Recorder() override { Stop(); }

  void OnStart() override {
    started = true;
    if (onStart) onStart(*this);
  }
  void OnEnd() override { endedCalls++; }
  void OnMsg(MsgBuffer* msg) override {
    int value = msg->ReadInt32();
    delete msg;
    values.push_back(value);
    if (onMsg) onMsg(*this, value);
    handled++;
  }
  void OnWake() override { passes++; }
  void OnTimer(unsigned id, int count) override {
    // The loop's own reading of the time of this firing: one read here,
    // later and on a loaded machine, could fall any time after it.
    auto timer = m_timerMap.find(id);
    firings.push_back(Firing{id, count, timer != m_timerMap.end() ? timer->second->lastTick : 0});
    if (onTimer) onTimer(*this, id, count);
    fired++;
  }

  int FiringsOf(unsigned id, std::vector<int>* counts = nullptr) const {
    int n = 0;
    for (const Firing& f : firings) {
      if (f.id != id) continue;
      ++n;
      if (counts) counts->push_back(f.count);
    }
    return n;
  }

  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&, int)> onMsg;
  std::function<void(Recorder&, unsigned, int)> onTimer;
  std::atomic<bool> started{false};
  std::atomic<int> handled{0};
  std::atomic<int> fired{0};
  // Passes of the loop, one per wake-up.
  std::atomic<int> passes{0};
  int endedCalls = 0;
  std::vector<int> values;
  std::vector<Firing> firings;
};

}  // namespace

TEST(MsgThread, MessagesFromSeveralThreadsKeepTheOrderOfPosting) {
  Recorder worker;
  worker.Start();
  const int kProducers = 4, kEach = 500;
  std::mutex order;  // makes the order of posting a known one
  int next = 0;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        std::lock_guard<std::mutex> hold(order);
        worker.PostMsg(Message(next++));
      }
    });
  }
  for (std::thread& t : producers) t.join();
  ASSERT_TRUE(
      WaitUntil([&] { return worker.handled == kProducers * kEach; }, "every message handled"));
  worker.Stop();
  ASSERT_EQ(worker.values.size(), (size_t)(kProducers * kEach));
  for (int i = 0; i < kProducers * kEach; ++i) ASSERT_EQ(worker.values[i], i);
  EXPECT_EQ(worker.endedCalls, 1);
  EXPECT_TRUE(worker.m_ended);
}

TEST(MsgThread, AMessagePostedWhileHandlingComesInALaterPass) {
  Recorder worker;
  worker.onMsg = [](Recorder& self, int value) {
    if (value == 1) self.PostMsg(Message(3));
  };
  // Posted before the start: 1 and 2 form the first batch.
  worker.PostMsg(Message(1));
  worker.PostMsg(Message(2));
  worker.Start();
  ASSERT_TRUE(WaitUntil([&] { return worker.handled == 3; }, "the three messages handled"));
  worker.Stop();
  EXPECT_EQ(worker.values, (std::vector<int>{1, 2, 3}));
}

TEST(MsgThread, MessagesLeftAtTheStopAreHandledAndLaterOnesRefused) {
  Recorder worker;
  worker.onMsg = [](Recorder& self, int value) {
    if (value == 1) self.PostMsg(Message(2));  // still waiting when the loop ends
  };
  worker.onStart = [](Recorder& self) { self.PostMsg(Message(1)); };
  worker.Start();
  ASSERT_TRUE(WaitUntil([&] { return worker.handled >= 1; }, "the first message handled"));
  worker.Stop();
  EXPECT_EQ(worker.values, (std::vector<int>{1, 2}));
  MsgBuffer* late = Message(9);
  worker.PostMsg(late);  // the loop has ended: not queued
  EXPECT_TRUE(worker.m_queues[0].empty());
  EXPECT_TRUE(worker.m_queues[1].empty());
  delete late;
}

TEST(MsgThread, TimersFireAsTheirCountsSay) {
  Recorder worker;
  unsigned forever = 0, three = 0, once = 0, never = 0, selfKilled = 0, spaced = 0;
  worker.onStart = [&](Recorder& self) {
    forever = self.SetTimer(0, -1);
    three = self.SetTimer(0, 3);
    once = self.SetTimer(0, 0);
    never = self.SetTimer(0, -2);
    self.SetTimer(0, -7);
    selfKilled = self.SetTimer(0, 5);
    spaced = self.SetTimer(40, 2);
  };
  std::atomic<int> spacedFired{0};
  worker.onTimer = [&](Recorder& self, unsigned id, int count) {
    if (id == selfKilled) self.KillTimer(id);
    if (id == spaced) spacedFired++;
  };
  worker.Start();
  ASSERT_TRUE(WaitUntil([&] { return worker.fired >= 16 && spacedFired == 2; },
                        "16 firings, two of them of the spaced timer"));
  worker.Stop();
  EXPECT_EQ(forever, 0u);  // ids count from 0
  EXPECT_EQ(spaced, 6u);

  std::vector<int> counts;
  int foreverFirings = worker.FiringsOf(forever, &counts);
  EXPECT_GE(foreverFirings, 6);
  EXPECT_EQ(counts, std::vector<int>(foreverFirings, -1));
  counts.clear();
  EXPECT_EQ(worker.FiringsOf(three, &counts), 3);
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 1}));
  counts.clear();
  EXPECT_EQ(worker.FiringsOf(once, &counts), 1);
  EXPECT_EQ(counts, std::vector<int>{0});
  EXPECT_EQ(worker.FiringsOf(never), 0);
  EXPECT_EQ(worker.FiringsOf(never + 1), 0);
  counts.clear();
  EXPECT_EQ(worker.FiringsOf(selfKilled, &counts), 1);
  EXPECT_EQ(counts, std::vector<int>{5});
  EXPECT_EQ(worker.FiringsOf(spaced), 2);

  // A timer fires only once more than its interval has passed since its
  // last firing, by the loop's own readings.
  std::vector<uint32_t> spacedTicks;
  for (const Firing& f : worker.firings)
    if (f.id == spaced) spacedTicks.push_back(f.tick);
  EXPECT_GT(spacedTicks[1] - spacedTicks[0], 40u);

  // Spent and killed timers are gone; killing one again does nothing.
  EXPECT_EQ(worker.m_timerMap.count(three), 0u);
  EXPECT_EQ(worker.m_timerMap.count(selfKilled), 0u);
  worker.KillTimer(three);
  // A timer made with a count of -2 or lower leaves its id behind with its
  // record: killing it later touches nothing freed.
  worker.KillTimer(never);
  worker.KillTimer(never + 1);
  EXPECT_EQ(worker.m_timerMap.size(), 1u);  // the endless one
  EXPECT_EQ(worker.m_timers.size(), 1u);
}

// The timer passes of a loop that is not running, on the test's clock.
class TimerPasses : public Recorder {
 public:
  void Pass() { CheckTimers(); }
};

TEST(MsgThread, ATimerFiredInTheLoopsFirstMillisecondWaitsItsInterval) {
  FakeClock clock;
  TimerPasses worker;
  unsigned id = worker.SetTimer(40, -1);
  worker.Pass();
  worker.Pass();
  EXPECT_EQ(worker.FiringsOf(id), 1);
  clock.Advance(40);
  worker.Pass();
  EXPECT_EQ(worker.FiringsOf(id), 1);
  clock.Advance(1);
  worker.Pass();
  EXPECT_EQ(worker.FiringsOf(id), 2);
}

// Of two timers the worker wakes for the nearer, whichever was set first:
// a 10 ms timer beside a 1 s one fires every 11 ms of the clock (once more
// than its interval has passed since its last firing). The loop runs on the
// test's clock, which no other thread reads meanwhile: a wait for the later
// timer shows as a gap of a second.
TEST(MsgThread, OfTwoTimersTheWorkerWakesForTheNearer) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "the 10 ms timer set first" : "the 1 s timer set first");
    FakeClock clock;
    Recorder worker;
    unsigned nearer = 0;
    std::atomic<int> nearerFired{0};
    worker.onStart = [&](Recorder& self) {
      if (nearFirst) nearer = self.SetTimer(10, -1);
      self.SetTimer(1000, -1);
      if (!nearFirst) nearer = self.SetTimer(10, -1);
    };
    worker.onTimer = [&](Recorder&, unsigned id, int) {
      if (id == nearer) nearerFired++;
    };
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return nearerFired >= 4; }, "four firings of the 10 ms timer"));
    worker.Stop();
    std::vector<uint32_t> ticks;
    for (const Firing& f : worker.firings)
      if (f.id == nearer) ticks.push_back(f.tick);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 11u) << "firing " << i;
  }
}

TEST(MsgThread, AnIdleWorkerSleepsUntilAMessageOrItsTimerComes) {
  Recorder worker;
  unsigned once = 0;
  // A pass runs the timers before its wake-up: the pass that fires the
  // timer is over once the passes have gone past their count at the firing.
  std::atomic<int> passesAtFiring{-1};
  worker.onStart = [&](Recorder& self) { once = self.SetTimer(30, 0); };
  worker.onTimer = [&](Recorder& self, unsigned, int) { passesAtFiring = self.passes.load(); };
  worker.Start();
  // The first pass, then one when the timer is due (the same one, when the
  // thread starts late on a loaded machine), and none while idle.
  ASSERT_TRUE(WaitUntil([&] { return worker.fired == 1 && worker.passes > passesAtFiring; },
                        "the timer's firing and the end of its pass"));
  const int beforeIdle = worker.passes;
  EXPECT_GE(beforeIdle, 1);
  EXPECT_LE(beforeIdle, 2);
  usleep(100000);
  EXPECT_EQ(worker.passes, beforeIdle);
  // A message wakes it at once, for one pass.
  worker.PostMsg(Message(1));
  ASSERT_TRUE(WaitUntil([&] { return worker.handled == 1 && worker.passes > beforeIdle; },
                        "the message handled in a pass of its own"));
  usleep(50000);
  EXPECT_EQ(worker.passes, beforeIdle + 1);
  worker.Stop();
  EXPECT_EQ(worker.FiringsOf(once), 1);
}

TEST(MsgThread, OtherThreadsCannotTouchTheTimersOfARunningLoop) {
  Recorder worker;
  unsigned poll = 0;
  worker.onStart = [&](Recorder& self) { poll = self.SetTimer(1000, -1); };
  worker.Start();
  ASSERT_TRUE(WaitUntil([&] { return worker.m_running.load(); }, "the loop to run"));
  EXPECT_EQ(worker.SetTimer(10, 1), 0xFFFFFFFFu);
  worker.KillTimer(poll);
  worker.Stop();
  EXPECT_EQ(worker.m_timerMap.count(poll), 1u);
  EXPECT_EQ(worker.m_timers.size(), 1u);
}

TEST(MsgThread, StoppingAThreadThatDoesNotRun) {
  Recorder idle;
  idle.StopDetached();  // never started: returns at once
  EXPECT_TRUE(idle.Stop());
  EXPECT_FALSE(idle.started);

  Recorder worker;
  worker.Start();
  worker.StopDetached();  // whether or not the loop had begun, it ends
  worker.Stop();
  EXPECT_EQ(worker.m_threadHandle, 0ul);
  worker.StopDetached();  // already stopped
}

TEST(MsgThread, APostWithoutMemoryForItsEntryLeavesTheQueueAsItWasAndTheLockFree) {
  Recorder worker;  // not started: its queue is read here
  MsgBuffer* first = Message(1);
  bool posted;
  {
    FailAllocations none(1);
    posted = worker.PostMsg(first);
  }
  EXPECT_FALSE(posted);
  EXPECT_TRUE(worker.m_queues[0].empty() && worker.m_queues[1].empty());
  // The message is still the caller's, and the next posts are queued.
  MsgBuffer* second = Message(2);
  EXPECT_TRUE(worker.PostMsg(second));
  EXPECT_TRUE(worker.PostMsg(first));
  std::list<MsgBuffer*>& queued = worker.m_queues[worker.m_curQueue];
  EXPECT_EQ(queued, (std::list<MsgBuffer*>{second, first}));
  for (MsgBuffer* msg : queued) delete msg;
  queued.clear();
}
