// A worker thread with a message queue and timers. Its loop hands every
// queued message to the subclass, fires the timers that are due, sleeps a
// millisecond, and starts again. Other threads reach it only by posting.
//
// The queue is double-buffered: producers append to one list while the
// worker drains the other outside the lock, so a producer waits at most for
// a pointer swap.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>

class MsgBuffer;

class MsgThread {
 public:
  // One timer. `count` is the number of firings left: -1 fires for ever,
  // -2 (or lower) marks a killed timer. Times are milliseconds since the
  // thread object was made.
  struct MsgTimer {
    unsigned id;
    unsigned interval;
    int count;
    unsigned lastTick;
  };

  // Timers are examined at most this often, whatever their intervals.
  static const unsigned kTimerCheckMs = 31;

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

  // Starts the thread. True: a failed start is not detected.
  bool Start();
  // Queues `msg` for the worker; any thread may call it. Once the loop has
  // ended nothing is queued (and `msg` stays the caller's).
  void PostMsg(MsgBuffer* msg);
  // A new timer firing every `interval` ms, `count` times (see MsgTimer;
  // 0 fires once). Returns its id, or all bits set when called from another
  // thread than the worker's while the loop runs.
  unsigned SetTimer(unsigned interval, int count);
  // Stops the timer `id`; from another thread while the loop runs it does
  // nothing. Also stops a timer from inside its own OnTimer.
  void KillTimer(unsigned id);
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
  uint32_t m_startTick;
  uint32_t m_lastCheck;

 protected:
  // Milliseconds since the object was made, wrapping at 2^32.
  uint32_t Elapsed();
  // One timer pass: fires the due timers, drops the killed ones.
  void CheckTimers();

 private:
  // Set by Stop and StopDetached, so that a stop that comes before the
  // worker has set m_running still ends the loop.
  std::atomic<bool> m_stopping{false};

  static void* ThreadProc(void* self);
  void Run();
  // Whether the caller may touch the timers: before the loop runs anyone,
  // afterwards only the worker.
  bool MayTouchTimers();

  MsgThread(const MsgThread&) = delete;
  MsgThread& operator=(const MsgThread&) = delete;
};
