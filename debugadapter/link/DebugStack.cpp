#include "DebugStack.h"

#include <cstring>

namespace {

void ReadFrame(BufferReader& reader, DebugFrameView* f) {
  f->sourceName = reader.ReadString();
  f->funcName = reader.ReadString();
  f->line = reader.ReadInt32();
  f->sourcePath = reader.ReadString();
}

}  // namespace

DebugStack::DebugStack(BufferReader& reader)
    : m_count(reader.ReadInt32()),
      m_received(0),
      m_frames(reader.GetCursor(), reader.Remaining()),
      m_next(0) {
  // Each frame takes at least 4 bytes: the bytes bound the frames, whatever
  // the count says and however a frame is read.
  const int32_t most = reader.Remaining() / 4;
  DebugFrameView f;
  while (m_received < m_count && m_received < most && reader.Remaining() >= 4) {
    ReadFrame(reader, &f);
    ++m_received;
  }
}

bool DebugStack::GetFrameView(int index, DebugFrameView* out) {
  if (index < 0 || index >= m_received || !out) return false;
  if (index < m_next) {
    m_frames.Rewind();
    m_next = 0;
  }
  while (m_next <= index) {
    ReadFrame(m_frames, out);
    ++m_next;
  }
  return true;
}

bool DebugStack::GetFrame(int index, DebugStackFrame* out) {
  DebugFrameView f;
  if (!out || !GetFrameView(index, &f)) return false;
  CopyFrameText(out->sourceName, sizeof out->sourceName, f.sourceName);
  CopyFrameText(out->funcName, sizeof out->funcName, f.funcName);
  CopyFrameText(out->sourcePath, sizeof out->sourcePath, f.sourcePath);
  out->line = f.line;
  return true;
}

size_t FrameTextLength(const char* text, int size) {
  size_t n = strlen(text);
  if (n > (size_t)size - 1) {
    n = size - 1;
    // Back off over the continuation bytes of the character the cut falls
    // in (at most three); bytes that are no UTF-8 are cut where they stand.
    size_t start = n;
    while (start > n - 3 && ((unsigned char)text[start] & 0xC0) == 0x80) --start;
    if (((unsigned char)text[start] & 0xC0) != 0x80) n = start;
  }
  return n;
}

void CopyFrameText(char* field, int size, const char* text) {
  size_t n = FrameTextLength(text, size);
  memcpy(field, text, n);
  memset(field + n, 0, size - n);
}
