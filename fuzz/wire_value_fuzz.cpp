// The interpreter's value decoder on arbitrary bytes: decoding never reads
// outside the message (the sanitizer watches), and the decoded value is
// copied, merged into an unloaded node of every shape, rendered and listed
// as the editor would see it (with nothing connected, so an unloaded node
// answers nothing found; each listing measured before it is made, as the
// answer does), and freed, every node once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "DebugValue.h"
#include "StoredValue.h"

namespace {

// Renders `tree` as an evaluate result, then lists every reference that
// the rendering and the listings give out, in order, until none is left:
// every node is rendered, none twice, and nothing recurses on the depth.
void RenderAndList(StoredValue* tree) {
  DebugSession& session = g_DebugSession;
  ValueStore& values = SessionValues();
  std::string type, text;
  int first = values.NextReference();
  values.FormatVariable(tree, type, text, "v", true);
  if (values.NextReference() != first) abort();
  values.FormatVariable(tree, type, text, "v", false);
  if (type.empty()) abort();
  std::vector<Variable> children;
  for (int reference = first; reference < values.NextReference(); ++reference) {
    children.clear();
    // Measured first, as the answer is: the measuring pass hands out no
    // reference and writes what the listing for real writes.
    VariableRef ref;
    std::string measured, written;
    if (session.FindVariables(reference, ref)) {
      int next = values.NextReference();
      size_t known = values.References();
      session.ListVariables(ref, true, [&](const Variable& v) { v.AppendJson(measured); });
      if (values.NextReference() != next || values.References() != known) abort();
      session.ListVariables(ref, false, [&](const Variable& v) {
        v.AppendJson(written);
        children.push_back(v);
      });
      if (measured != written) abort();
    }
    for (const Variable& child : children) {
      if (child.type.empty()) abort();
      if (child.variablesReference != 0 && !values.Find(child.variablesReference)) abort();
    }
  }
  values.Clear();
}

// Unloaded nodes to merge into: a Map, an Array and a List announcing two
// entries without them, and an object without members.
const char kUnloaded[][64] = {
    "\x05\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00Map\x00\x04\x00\x00\x00\x02\x00\x00\x00",
    ("\x05\x00\x00\x00\x00\x00\x00\x00\x06\x00\x00\x00"
     "Array\x00\x04\x00\x00\x00\x02\x00\x00\x00"),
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
  RenderAndList(copy);
  for (int i = 0; i < 4; ++i) {
    BufferReader r(kUnloaded[i], kUnloadedSize[i]);
    DebugValue* shape = ReadDebugValue(r);
    StoredValue* node = CopyDebugValue(shape);
    if (node->loaded) abort();
    if (MergeDebugValue(value, node) != node) abort();
    RenderAndList(node);
    FreeStoredValue(node);
    FreeDebugValue(shape);
  }
  FreeStoredValue(copy);
  FreeDebugValue(value);
  return 0;
}
