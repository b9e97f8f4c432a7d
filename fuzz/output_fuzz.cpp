// The interpreter's output on its way to the editor, on arbitrary bytes cut
// into arbitrary writes: the first byte of the input says how many cuts,
// the next ones where. Each piece is written to an output pipe and polled
// as the adapter polls it; then the writer closes. Every event is framed
// JSON in valid UTF-8, and the events' texts together are the whole output
// as the JSON writer repairs it, whatever the cuts.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Clock.h"
#include "ConvertString.h"
#include "DapMessage.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "Frame.h"
#include "Json.h"
#include "Restore.h"
#include "WrittenText.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

// A clock on which time passes only when the code waits, and every wait
// looks at the descriptors without waiting at all: what a poll finds
// depends on what the pipe holds, never on how loaded the machine is. Made
// for each input, and the clock before it put back, so that no time
// carries over from one input to the next.
class InstantClock : public Clock {
 public:
  InstantClock() { g_pClock = this; }
  long long NowMs() override { return m_now; }
  void Sleep(int ms) override { m_now += ms > 0 ? ms : 0; }
  int Poll(struct pollfd* fds, nfds_t count, int timeoutMs) override {
    int ready = Clock::Poll(fds, count, 0);
    if (ready == 0 && timeoutMs > 0) m_now += timeoutMs;
    return ready;
  }

 private:
  Restore<Clock*> m_restore{g_pClock};
  long long m_now = 0;
};

// What the adapter writes, kept in memory for one input (a file would
// depend on the room its file system has).
class MemoryOutput {
 public:
  MemoryOutput() : m_restore(g_pAdapterOutput), m_out(open_memstream(&m_text, &m_size)) {
    Check(m_out != nullptr);
    g_pAdapterOutput = m_out;
  }
  ~MemoryOutput() {
    fclose(m_out);
    free(m_text);
  }
  std::string Take() {
    Check(fflush(m_out) == 0);
    return std::string(m_text, m_size);
  }

 private:
  Restore<FILE*> m_restore;
  char* m_text = nullptr;
  size_t m_size = 0;
  FILE* m_out;
};

// The "output" texts of the framed events in `written`, joined.
std::string Outputs(const std::string& written) {
  std::vector<std::string> bodies;
  Check(FrameBodies(written, bodies));
  std::string joined;
  for (const std::string& text : bodies) {
    Check(isLegalUTF8String(text.c_str(), (int)text.size()));
    JsonRoot event = Json::CreateJson(text.c_str());
    JsonObject* b = event.m_pRoot ? event.m_pRoot->GetValue("body") : nullptr;
    std::string output;
    Check(b && JsonText(b->GetValue("output"), output));
    Check(!output.empty());
    joined += output;
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 60000) return 0;
  const size_t cuts = std::min<size_t>(data[0] % 8, size - 1);
  std::vector<size_t> at;
  for (size_t i = 1; i <= cuts; ++i) at.push_back(data[i]);
  const std::string text((const char*)data + 1 + cuts, size - 1 - cuts);
  for (size_t& a : at) a = text.empty() ? 0 : a * text.size() / 255;
  std::sort(at.begin(), at.end());
  at.push_back(text.size());

  InstantClock clock;
  RestartSeq();
  MemoryOutput output;
  int ends[2];
  Check(OpenOutputPipe(ends));
  SessionProcess().AttachOutput(ends[0], -1);
  // Each piece goes whole into the pipe whatever room the system gave it:
  // when the pipe is full, the adapter's poll empties it, as the
  // interpreter's writes wait for the adapter.
  Check(fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0);
  size_t from = 0;
  for (size_t to : at) {
    while (from < to) {
      ssize_t n = write(ends[1], text.data() + from, to - from);
      if (n > 0) {
        from += (size_t)n;
        continue;
      }
      Check(n < 0 && errno == EAGAIN);
      SessionProcess().DrainOutput(false);
    }
    SessionProcess().DrainOutput(false);
  }
  close(ends[1]);
  SessionProcess().DrainOutput(false);
  Check(SessionProcess().StdoutPipe() == -1 && SessionProcess().NoTailWaits());
  Check(Outputs(output.Take()) == WrittenText(text));
  return 0;
}
