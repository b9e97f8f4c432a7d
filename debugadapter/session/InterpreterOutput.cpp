// The interpreter's output, read from its pipes without blocking and
// forwarded to the editor as "output" events, as fast as the interpreter
// writes it, each event cut only between characters.
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "Clock.h"
#include "ConvertString.h"
#include "DapEvents.h"
#include "DebugDeadlines.h"
#include "InterpreterProcess.h"

namespace {

// One read of a pipe.
const size_t kReadBytes = 16384;
// At each poll the pipes are read until they stay empty, within the poll's
// budget.
const size_t kBytesPerPoll = kPollBudgetBytes;
const int kMsPerPoll = kPollBudgetMs;
// What one pipe is read of before the other gets its turn, so that a flood
// on one does not hold back the other.
const size_t kBytesPerTurn = 1 << 20;
// After output, how long the pipes are watched for more before the poll
// ends.
const int kMoreOutputWaitMs = 2;

void SendOutput(const char* category, const char* text, size_t length) {
  OutputEvent event;
  event.category = category;
  event.output.assign(text, length);
  event.Send();
}

// Reads what the pipe holds, `most` bytes at the most, into events. An event ends after the last
// whole character read: the start of a character that a read cuts off waits in `tail` for the rest.
// At the end of the stream (every writer closed), and with `toEnd` once the pipe is empty or `most`
// is read, the pipe is closed (fd becomes -1) and a start still waiting is written as U+FFFD.
// Returns the bytes read.
size_t DrainPipe(int& fd, std::string& tail, const char* category, bool toEnd, size_t most) {
  if (fd < 0) return 0;
  size_t total = 0;
  char buffer[kReadBytes + 4];
  bool ended = false;
  while (total < most) {
    const size_t kept = tail.size();
    memcpy(buffer, tail.data(), kept);
    ssize_t n = read(fd, buffer + kept, std::min(most - total, kReadBytes));
    if (n > 0) {
      total += (size_t)n;
      const size_t length = kept + (size_t)n;
      const size_t cut = Utf8CutTail(buffer, length);
      if (length > cut) SendOutput(category, buffer, length - cut);
      tail.assign(buffer + length - cut, cut);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // n == 0: every writer has closed; EAGAIN: nothing more for now.
    ended = n == 0;
    break;
  }
  if (ended || toEnd) {
    close(fd);
    fd = -1;
    if (!tail.empty()) SendOutput(category, kUtf8Replacement, 3);
    tail.clear();
  }
  return total;
}

// Whether either pipe has something to read (or has ended) within `ms`.
bool WaitForOutput(int stdoutPipe, int stderrPipe, int ms) {
  struct pollfd fds[2] = {{stdoutPipe, POLLIN, 0}, {stderrPipe, POLLIN, 0}};
  for (;;) {
    int r = g_pClock->Poll(fds, 2, ms);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

}  // namespace

void InterpreterProcess::DrainOutput(bool toEnd) {
  if (toEnd) {
    // What an ended interpreter left fits in its pipe; a process it left
    // behind that goes on writing does not hold the adapter beyond a poll's
    // share.
    DrainPipe(m_stdoutPipe, m_stdoutTail, "stdout", true, kBytesPerPoll);
    DrainPipe(m_stderrPipe, m_stderrTail, "stderr", true, kBytesPerPoll);
    return;
  }
  // The interpreter blocks once a pipe is full: it is emptied again as
  // soon as it refills, until it stays empty or the poll's share is spent.
  size_t left = kBytesPerPoll;
  const long long end = g_pClock->NowMs() + kMsPerPoll;
  for (;;) {
    size_t got =
        DrainPipe(m_stdoutPipe, m_stdoutTail, "stdout", false, std::min(left, kBytesPerTurn));
    got +=
        DrainPipe(m_stderrPipe, m_stderrTail, "stderr", false, std::min(left - got, kBytesPerTurn));
    left -= got;
    if (got == 0 || left == 0 || g_pClock->NowMs() >= end) return;
    if (!WaitForOutput(m_stdoutPipe, m_stderrPipe, kMoreOutputWaitMs)) return;
  }
}
