// A worker thread with a message queue and timers. Its loop hands every
// queued message to the subclass, fires the timers that are due, lets the
// subclass look at what it watches, and then waits until there is work: a
// message posted, the nearest timer or deadline, or a descriptor that the
// subclass watches ready (EventWait.h). An idle worker sleeps. Other
// threads reach it only by posting.
//
// The queue is double-buffered: producers append to one list while the
// worker drains the other outside the lock, so a producer waits at most for
// a pointer swap.
#pragma once

#include <poll.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>

#include "EventWait.h"

class MsgBuffer;

class MsgThread {
 public:
  // One timer. `count` is the number of firings left: -1 fires for ever,
  // -2 (or lower) marks a killed timer. Times are milliseconds of g_pClock
  // since the thread object was made.
  struct MsgTimer {
    unsigned id;
    unsigned interval;
    int count;
    unsigned lastTick;
  };

  MsgThread();
  // Frees the lock and the lists, nothing else: it neither stops the thread
  // nor hands queued messages on, so it runs only after the thread ended.
  virtual ~MsgThread();

  // Runs on the new thread before the loop.
  virtual void OnStart() = 0;
  // Runs on the thread after the loop and the final drain.
  virtual void OnEnd() = 0;
  // The subclass owns `msg` from this call on and destroys it.
  virtual void OnMsg(MsgBuffer* msg) = 0;
  // A timer fired; `count` as it was before this firing (-1 for a timer
  // without end).
  virtual void OnTimer(unsigned id, int count) {}
  // Runs once in every pass of the loop, after the messages and the
  // timers: after each wake-up, whatever woke the worker.
  virtual void OnWake() {}
  // The descriptors that the wait watches besides the queue: fills at most
  // `room` of `fds` (fd and events) and gives their number.
  virtual int WatchedDescriptors(struct pollfd* fds, int room) { return 0; }
  // The latest time (milliseconds of g_pClock) at which the worker is to
  // wake even when nothing happens; -1 for none.
  virtual long long WakeDeadline() { return -1; }

  // Starts the thread. True: a failed start is not detected.
  bool Start();
  // Queues `msg` for the worker and wakes it; any thread may call it. Once
  // the loop has ended, or when there is no memory to queue it, nothing is
  // queued: false, and `msg` stays the caller's.
  bool PostMsg(MsgBuffer* msg);
  // A new timer firing every `interval` ms, `count` times (see MsgTimer;
  // 0 fires once). Returns its id, or all bits set when called from another
  // thread than the worker's while the loop runs.
  unsigned SetTimer(unsigned interval, int count);
  // Stops the timer `id`; from another thread while the loop runs it does
  // nothing. Also stops a timer from inside its own OnTimer.
  void KillTimer(unsigned id);
  // The descriptor that wakes the worker when a byte is written to it (a
  // signal handler's way to wake it); -1 when there is none.
  int WakeDescriptor() const { return m_wait.WakeDescriptor(); }
  // Ends the loop and waits for the thread; never call it on the worker.
  bool Stop();
  // Ends the loop without joining: detaches the thread and waits until
  // OnEnd has returned. Does nothing when the loop does not run.
  void StopDetached();

  unsigned long m_threadHandle;
  std::atomic<unsigned long> m_threadId;
  std::atomic<bool> m_running;
  bool m_closed;  // under m_lock
  std::atomic<bool> m_ended;
  int m_curQueue;
  std::list<MsgBuffer*> m_queues[2];
  void* m_lock;
  std::map<unsigned, MsgTimer*> m_timerMap;
  std::list<MsgTimer> m_timers;
  unsigned m_nextTimerId;
  long long m_startMs;

 protected:
  // Milliseconds since the object was made, plus one, wrapping at 2^32.
  uint32_t Elapsed();
  // One timer pass: fires the due timers, drops the killed ones.
  void CheckTimers();
  // When the nearest timer is due (milliseconds of g_pClock); -1 for none.
  long long NextTimerDue();
  // On the worker: hands the messages queued so far to OnMsg, in order;
  // each turn of the loop, and a subclass about to end the process that
  // owes them an answer.
  void HandleQueued();

 private:
  // Set by Stop and StopDetached, so that a stop that comes before the
  // worker has set m_running still ends the loop.
  std::atomic<bool> m_stopping{false};
  EventWait m_wait;

  static void* ThreadProc(void* self);
  void Run();
  // Waits until there is work (see above).
  void WaitForWork();
  // Whether the caller may touch the timers: before the loop runs anyone,
  // afterwards only the worker.
  bool MayTouchTimers();

  MsgThread(const MsgThread&) = delete;
  MsgThread& operator=(const MsgThread&) = delete;
};
