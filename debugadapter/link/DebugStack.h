// A decoded stack reply: int32 count, then per frame the source name, the
// function name (texts), the line (int32) and the source path (text).
#pragma once

#include <cstddef>
#include <cstdint>

#include "BufferReader.h"
#include "IDebugObjects.h"

class DebugStack final : public IDebugStack {
 public:
  // Counts the frames the reply has bytes for (each frame takes at least
  // 4), never sized from the count; nothing is kept per frame: the frames
  // are read again from the message when they are asked for.
  explicit DebugStack(BufferReader& reader);

  int GetCount() override { return m_count; }
  bool GetFrame(int index, DebugStackFrame* out) override;
  bool GetFrameView(int index, DebugFrameView* out) override;

  int32_t m_count;     // as sent
  int32_t m_received;  // frames that came

 private:
  // Over the frames' bytes; its cursor stands at frame m_next. Frames are
  // read in order, so asking for each in turn reads the message once; an
  // earlier one is read again from the first.
  BufferReader m_frames;
  int32_t m_next;
};

// The length `text` keeps in a field of `size` bytes with its terminator:
// whole when it fits, else cut without splitting a UTF-8 sequence.
size_t FrameTextLength(const char* text, int size);
// Copies `text` into a field of `size` bytes, NUL-padded, cut as above.
void CopyFrameText(char* field, int size, const char* text);
