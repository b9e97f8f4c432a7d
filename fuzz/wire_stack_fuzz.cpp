// The stack decoder on arbitrary bytes: no read outside the message, every
// frame's texts terminated within their fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DebugStack.h"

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
  return 0;
}
