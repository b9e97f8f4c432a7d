#include "MsgThread.h"

#include <algorithm>
#include <new>

#include "AdapterPlatform.h"
#include "Clock.h"

namespace {

// Milliseconds from `now` until `timer` is due; 0 when it is due already
// (one that never fired is due at once).
long long DueIn(const MsgThread::MsgTimer& timer, uint32_t now) {
  if (timer.lastTick == 0 || now - timer.lastTick > timer.interval) return 0;
  return (long long)timer.interval - (now - timer.lastTick) + 1;
}

}  // namespace

MsgThread::MsgThread()
    : m_threadHandle(0),
      m_threadId(0),
      m_running(false),
      m_closed(false),
      m_ended(false),
      m_curQueue(0),
      m_lock(AdapterPlatform()->NewLock()),
      m_nextTimerId(0),
      // Times count from 1: a timer's last firing of 0 means it never
      // fired, so one that fires in the first millisecond must not read 0.
      m_startMs(g_pClock->NowMs() - 1) {}

MsgThread::~MsgThread() { AdapterPlatform()->FreeLock(m_lock); }

uint32_t MsgThread::Elapsed() { return (uint32_t)(g_pClock->NowMs() - m_startMs); }

bool MsgThread::Start() {
  m_threadHandle = AdapterPlatform()->StartThread(&MsgThread::ThreadProc, this);
  m_threadId = AdapterPlatform()->GetThreadID(m_threadHandle);
  return true;
}

bool MsgThread::PostMsg(MsgBuffer* msg) {
  // The queue's entry is made before the lock is taken: a failed
  // allocation then leaves the lock free and the queue as it was.
  std::list<MsgBuffer*> entry;
  try {
    entry.push_back(msg);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Platform* platform = AdapterPlatform();
  platform->Lock(m_lock);
  bool queued = !m_closed;
  if (queued) m_queues[m_curQueue].splice(m_queues[m_curQueue].end(), entry);
  platform->UnLock(m_lock);
  if (queued) m_wait.Wake();
  return queued;
}

void* MsgThread::ThreadProc(void* self) {
  static_cast<MsgThread*>(self)->Run();
  return nullptr;
}

void MsgThread::Run() {
  Platform* platform = AdapterPlatform();
  // The id is known here before Start has stored it on the other thread.
  m_threadId = platform->GetThreadID();
  OnStart();
  m_running = true;
  for (;;) {
    HandleQueued();
    CheckTimers();
    OnWake();
    if (!m_running || m_stopping) break;
    WaitForWork();
    if (!m_running || m_stopping) break;
  }
  platform->Lock(m_lock);
  m_closed = true;
  platform->UnLock(m_lock);
  for (std::list<MsgBuffer*>& queue : m_queues) {
    for (MsgBuffer* msg : queue) OnMsg(msg);
    queue.clear();
  }
  OnEnd();
  m_ended = true;
}

void MsgThread::HandleQueued() {
  // The queue that producers have filled becomes the worker's alone:
  // producers append to the other one from now on.
  Platform* platform = AdapterPlatform();
  platform->Lock(m_lock);
  const int taken = m_curQueue;
  m_curQueue = 1 - m_curQueue;
  platform->UnLock(m_lock);
  for (MsgBuffer* msg : m_queues[taken]) OnMsg(msg);
  m_queues[taken].clear();
}

void MsgThread::WaitForWork() {
  struct pollfd fds[EventWait::kMaxDescriptors];
  // The wait takes no more descriptors than it has room for.
  int count = WatchedDescriptors(fds, EventWait::kMaxDescriptors);
  m_wait.Wait(fds, count, EarlierDeadline(NextTimerDue(), WakeDeadline()));
}

long long MsgThread::NextTimerDue() {
  uint32_t now = Elapsed();
  long long nearest = -1;
  for (const MsgTimer& timer : m_timers) {
    // A killed timer leaves at the next pass.
    long long in = timer.count > -2 ? DueIn(timer, now) : 0;
    if (nearest < 0 || in < nearest) nearest = in;
  }
  return nearest < 0 ? -1 : g_pClock->NowMs() + nearest;
}

bool MsgThread::MayTouchTimers() {
  return !m_running || AdapterPlatform()->GetThreadID() == m_threadId;
}

unsigned MsgThread::SetTimer(unsigned interval, int count) {
  if (!MayTouchTimers()) return ~0u;
  unsigned id = m_nextTimerId++;
  m_timers.push_back(MsgTimer{id, interval, count, Elapsed() - 1});
  m_timerMap[id] = &m_timers.back();
  return id;
}

void MsgThread::KillTimer(unsigned id) {
  if (!MayTouchTimers()) return;
  auto found = m_timerMap.find(id);
  if (found == m_timerMap.end()) return;
  found->second->count = -2;
  m_timerMap.erase(found);
}

void MsgThread::CheckTimers() {
  uint32_t now = Elapsed();
  // A list: timers that OnTimer adds do not move the others.
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    MsgTimer& timer = *it;
    if (timer.count <= -2) {
      // A timer made with such a count was never killed: its id still
      // names it, and must not name freed memory.
      auto named = m_timerMap.find(timer.id);
      if (named != m_timerMap.end() && named->second == &timer) m_timerMap.erase(named);
      it = m_timers.erase(it);
      continue;
    }
    if (DueIn(timer, now) > 0) {
      ++it;
      continue;
    }
    timer.lastTick = now;
    OnTimer(timer.id, timer.count);
    // OnTimer may have killed it: then it leaves at the next pass.
    if (timer.count > 0) --timer.count;
    if (timer.count == 0) {
      KillTimer(timer.id);
      it = m_timers.erase(it);
      continue;
    }
    ++it;
  }
}

bool MsgThread::Stop() {
  m_stopping = true;
  m_running = false;
  m_wait.Wake();
  if (m_threadHandle) {
    AdapterPlatform()->WaitThreadEnd(m_threadHandle);
    m_threadHandle = 0;
  }
  return true;
}

void MsgThread::StopDetached() {
  if (!m_running) return;
  AdapterPlatform()->DetachThread(m_threadHandle);
  m_threadHandle = 0;
  m_stopping = true;
  m_running = false;
  m_wait.Wake();
  while (!m_ended) AdapterPlatform()->Sleep(100);
}
