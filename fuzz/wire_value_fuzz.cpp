// The interpreter's value decoder on arbitrary bytes: decoding never reads
// outside the message (the sanitizer watches), and the decoded value is
// copied, merged into an unloaded node of every shape and freed, every
// node once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DebugValue.h"
#include "StoredValue.h"

namespace {

// Unloaded nodes to merge into: a Map, an Array and a List announcing two
// entries without them, and an object without members. ("\x41" is the "A"
// of "Array": a letter that is a hex digit would extend the escape before it.)
const char kUnloaded[][64] = {
    "\x05\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00Map\x00\x04\x00\x00\x00\x02\x00\x00\x00",
    "\x05\x00\x00\x00\x00\x00\x00\x00\x06\x00\x00\x00\x41rray\x00\x04\x00\x00\x00\x02\x00\x00\x00",
    "\x05\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00List\x00\x04\x00\x00\x00\x02\x00\x00\x00",
    "\x05\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00P\x00\x04\x00\x00\x00\x00\x00\x00\x00",
};
const int kUnloadedSize[] = {24, 26, 25, 22};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  // A copy of exactly the input, so that any read past it is caught.
  std::string message((const char*)data, size);
  BufferReader reader(message.data(), (int)message.size());
  DebugValue* value = ReadDebugValue(reader);
  if (reader.GetCursor() < reader.GetData() ||
      reader.GetCursor() > reader.GetData() + reader.GetSize())
    abort();
  StoredValue* copy = CopyDebugValue(value);
  for (int i = 0; i < 4; ++i) {
    BufferReader r(kUnloaded[i], kUnloadedSize[i]);
    DebugValue* shape = ReadDebugValue(r);
    StoredValue* node = CopyDebugValue(shape);
    if (node->loaded) abort();
    if (MergeDebugValue(value, node) != node) abort();
    FreeStoredValue(node);
    FreeDebugValue(shape);
  }
  FreeStoredValue(copy);
  FreeDebugValue(value);
  return 0;
}
