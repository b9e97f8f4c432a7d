// A decoded stack reply: int32 count, then per frame the source name, the
// function name (texts), the line (int32) and the source path (text).
#pragma once

#include <cstdint>
#include <vector>

#include "BufferReader.h"
#include "IDebugObjects.h"

class DebugStack final : public IDebugStack {
 public:
  // Reads frames while the reply has bytes for them (each frame takes at
  // least 4), never sized from the count; the texts stay in the message.
  explicit DebugStack(BufferReader& reader);

  int GetCount() override { return m_count; }
  bool GetFrame(int index, DebugStackFrame* out) override;

  // A frame as received, before it is copied into its fixed-size record.
  struct Received {
    const char* sourceName;
    const char* funcName;
    int32_t line;
    const char* sourcePath;
  };

  int32_t m_count;  // as sent
  std::vector<Received> m_frames;
};

// Copies `text` into a field of `size` bytes, NUL-padded: whole when it
// fits with its terminator, else cut without splitting a UTF-8 sequence.
void CopyFrameText(char* field, int size, const char* text);
