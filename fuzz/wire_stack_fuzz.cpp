// The stack decoder on arbitrary bytes: no read outside the message, every
// frame's texts terminated within their fields; the frames kept for the
// stack trace are those frames, and each is written as the answer writes it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DebugSession.h"
#include "DebugStack.h"
#include "ReceivedFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  std::string message((const char*)data, size);
  BufferReader reader(message.data(), (int)message.size());
  DebugStack stack(reader);
  DebugStackFrame frame;
  int i = 0;
  for (; stack.GetFrame(i, &frame); ++i) {
    if (memchr(frame.sourceName, 0, sizeof frame.sourceName) == nullptr ||
        memchr(frame.funcName, 0, sizeof frame.funcName) == nullptr ||
        memchr(frame.sourcePath, 0, sizeof frame.sourcePath) == nullptr)
      abort();
  }
  // Never more frames than the bytes could carry, whatever the count said.
  if ((size_t)i > size / 4 || (stack.GetCount() < 1 && i > 0)) abort();
  ReceivedFrames kept;
  kept.Append(&stack);
  if (kept.size() != (size_t)i) abort();
  int level = 0;
  StackFrame record;
  std::string text;
  kept.ForEach([&](const DebugFrameView& k) {
    // Asked again out of order: the same frame as the record holds.
    if (!stack.GetFrame(level, &frame) || strcmp(k.sourceName, frame.sourceName) != 0 ||
        strcmp(k.funcName, frame.funcName) != 0 || strcmp(k.sourcePath, frame.sourcePath) != 0 ||
        k.line != frame.line)
      abort();
    g_DebugSession.FillStackFrame(record, level + 1, level, k);
    text.clear();
    record.AppendJson(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') abort();
    ++level;
  });
  return 0;
}
