#include "ReceivedFrames.h"

#include "DebugStack.h"

namespace {

// The room of each text of a frame, as in DebugStackFrame.
const int kTextRoom = sizeof(DebugStackFrame::funcName);

size_t FrameBytes(const DebugFrameView& f) {
  return sizeof f.line + FrameTextLength(f.sourceName, kTextRoom) + 1 +
         FrameTextLength(f.funcName, kTextRoom) + 1 + FrameTextLength(f.sourcePath, kTextRoom) + 1;
}

void AppendText(std::string& bytes, const char* text) {
  bytes.append(text, FrameTextLength(text, kTextRoom));
  bytes += '\0';
}

}  // namespace

void ReceivedFrames::Append(IDebugStack* stack) {
  // Measured first, so that the block is allocated once at its size.
  DebugFrameView f;
  size_t needed = 0;
  int n = 0;
  for (; n < stack->GetCount() && stack->GetFrameView(n, &f); ++n) needed += FrameBytes(f);
  m_bytes.reserve(m_bytes.size() + needed);
  for (int i = 0; i < n && stack->GetFrameView(i, &f); ++i) {
    m_bytes.append((const char*)&f.line, sizeof f.line);
    AppendText(m_bytes, f.sourceName);
    AppendText(m_bytes, f.funcName);
    AppendText(m_bytes, f.sourcePath);
    ++m_count;
  }
}
