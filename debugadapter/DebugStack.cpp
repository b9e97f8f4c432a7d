#include "DebugStack.h"

#include <cstring>

DebugStack::DebugStack(BufferReader& reader) : m_count(reader.ReadInt32()) {
  for (int32_t i = 0; i < m_count && reader.Remaining() >= 4; ++i) {
    Received f;
    f.sourceName = reader.ReadString();
    f.funcName = reader.ReadString();
    f.line = reader.ReadInt32();
    f.sourcePath = reader.ReadString();
    m_frames.push_back(f);
  }
}

bool DebugStack::GetFrame(int index, DebugStackFrame* out) {
  if (index < 0 || index >= (int)m_frames.size() || !out) return false;
  const Received& f = m_frames[index];
  CopyFrameText(out->sourceName, sizeof out->sourceName, f.sourceName);
  CopyFrameText(out->funcName, sizeof out->funcName, f.funcName);
  CopyFrameText(out->sourcePath, sizeof out->sourcePath, f.sourcePath);
  out->line = f.line;
  return true;
}

void CopyFrameText(char* field, int size, const char* text) {
  size_t n = strlen(text);
  if (n > (size_t)size - 1) {
    n = size - 1;
    // Back off over the continuation bytes of the character the cut falls
    // in (at most three); bytes that are no UTF-8 are cut where they stand.
    size_t start = n;
    while (start > n - 3 && ((unsigned char)text[start] & 0xC0) == 0x80) --start;
    if (((unsigned char)text[start] & 0xC0) != 0x80) n = start;
  }
  memcpy(field, text, n);
  memset(field + n, 0, size - n);
}
