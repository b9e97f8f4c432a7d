// The interpreter's output, read from its pipes without blocking and
// forwarded to the editor as "output" events.
#include <errno.h>
#include <unistd.h>

#include "DapEvents.h"
#include "DebugSession.h"

namespace {

// Reads what the pipe holds into events. With `toEnd`, also what a writer
// still adds until it closes, then closes the pipe (fd becomes -1).
void DrainPipe(int& fd, const char* category, bool toEnd) {
  if (fd < 0) return;
  char buffer[16384];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      OutputEvent event;
      event.category = category;
      event.output.assign(buffer, (size_t)n);
      event.Send();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // n == 0: every writer has closed; EAGAIN: nothing more for now.
    if (n == 0 || toEnd) {
      close(fd);
      fd = -1;
    }
    return;
  }
}

}  // namespace

void DebugSession::DrainOutput(bool toEnd) {
  DrainPipe(m_stdoutPipe, "stdout", toEnd);
  DrainPipe(m_stderrPipe, "stderr", toEnd);
}
