// The interpreter's output on its way to the editor, on arbitrary bytes cut
// into arbitrary writes: the first byte of the input says how many cuts,
// the next ones where. Each piece is written to an output pipe and polled
// as the adapter polls it; then the writer closes. Every event is framed
// JSON in valid UTF-8, and the events' texts together are the whole output
// as the JSON writer repairs it, whatever the cuts.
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
#include "OutputCapture.h"
#include "WrittenText.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

// A clock that leaps at each reading, so that each poll reads what the
// pipe holds and ends without waiting for more.
class LeapingClock : public Clock {
 public:
  long long NowMs() override { return m_now += 1000; }
  void Sleep(int) override {}

 private:
  long long m_now = 0;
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
  if (size == 0 || size > 60000) return 0;  // one write fits the pipe
  const size_t cuts = std::min<size_t>(data[0] % 8, size - 1);
  std::vector<size_t> at;
  for (size_t i = 1; i <= cuts; ++i) at.push_back(data[i]);
  const std::string text((const char*)data + 1 + cuts, size - 1 - cuts);
  for (size_t& a : at) a = text.empty() ? 0 : a * text.size() / 255;
  std::sort(at.begin(), at.end());
  at.push_back(text.size());

  static LeapingClock clock;
  g_pClock = &clock;
  DebugSessionState& s = SessionState();
  OutputCapture output(g_pAdapterOutput);
  int ends[2];
  Check(OpenOutputPipe(ends));
  s.m_stdoutPipe = ends[0];
  s.m_stderrPipe = -1;
  size_t from = 0;
  for (size_t to : at) {
    if (to > from) Check(write(ends[1], text.data() + from, to - from) == (ssize_t)(to - from));
    from = std::max(from, to);
    g_DebugSession.DrainOutput(false);
  }
  close(ends[1]);
  g_DebugSession.DrainOutput(false);
  Check(s.m_stdoutPipe == -1 && s.m_stdoutTail.empty());
  Check(Outputs(output.Take()) == WrittenText(text));
  s.m_seq = 1;
  return 0;
}
