/*
 * Checks how stored trees are copied from decoded values or JSON, filled in by later replies, and
 * freed. Wire bytes are built by helpers, decoded by Wire and copied with CopyDebugValue, and the
 * result is mostly compared as Dump text. The decoded value and the stored copy are freed
 * separately: Wire frees the first, each test the second.
 */
#include "StoredValue.h"

#include <gtest/gtest.h>

#include <string>

#include "DebugValue.h"
#include "Json.h"
#include "StoredValueDump.h"
#include "WireBytes.h"

namespace {

// A decoded value over its own copy of the bytes.
class Wire {
 public:
  // Reads from the member, not from the argument, which is often a temporary; m_bytes is declared
  // before m_value and so outlives the decoded value.
  explicit Wire(const std::string& bytes) : m_bytes(bytes) {
    BufferReader reader(m_bytes.data(), (int)m_bytes.size());
    m_value = ReadDebugValue(reader);
  }
  ~Wire() { FreeDebugValue(m_value); }
  const DebugValue* get() const { return m_value; }

 private:
  std::string m_bytes;
  DebugValue* m_value;
};

// The text is taken before the tree is freed, and the tree is freed before the decoded value,
// which goes with w on return.
std::string CopyDump(const std::string& bytes) {
  Wire w(bytes);
  StoredValue* s = CopyDebugValue(w.get());
  std::string out = Dump(s);
  FreeStoredValue(s);
  return out;
}

// The number after a member name on the wire is its slot: y with 1 and x with 0, followed by the
// values 1 and 2, give "x: int 1, y: int 2". A ByteArray's write position comes before its read
// position, so 9, 2, 1 reads max=9 read=1 write=2. JSON members come out in key order, each with
// id 0.
TEST(StoredValue, CopiesEveryKind) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"int", Int(-4), "int -4"},
      {"float", Head(2) + F32(0.25f), "float 0.25"},
      {"bool", Head(3) + I32(2), "bool 2"},
      {"uint", Head(7) + U32(4294967295u), "uint 4294967295"},
      {"int64", Head(8) + I64(1LL << 40), "int64 1099511627776"},
      {"string", Str("s"), "string \"s\""},
      {"function", Head(6) + Text("f"), "function f"},
      {"none", Head(0), "none"},
      {"map", Object("Map", I32(1) + I64(7) + Str("k") + Int(1)),
       "map 1 {7: string \"k\" => int 1}"},
      {"nested unloaded map", Object("Map", I32(1) + I64(7) + Str("k") + Object("Map", I32(5), 0)),
       "map 1 {7: string \"k\" => ~map 5}"},
      {"map without contents", Object("Map", I32(3), 0), "~map 3"},
      {"empty map is unloaded", Object("Map", I32(0)), "~map 0"},
      {"negative count is an empty container", Object("Array", I32(-2)), "~array 0"},
      {"huge count keeps what came and the count", Object("List", I32(0x7fffffff) + Int(1)),
       "list 2147483647 [int 1]"},
      {"class", Object("P", I32(2) + Text("y") + I32(1) + Text("x") + I32(0) + Int(1) + Int(2)),
       "class P {x: int 1, y: int 2}"},
      {"class without members is unloaded", Object("P", I32(0)), "~class P"},
      {"bytearray", Object("ByteArray", I32(9) + I32(2) + I32(1) + I32(1) + Block("\x05\x06")),
       "bytearray max=9 read=1 write=2 le [5,6]"},
      {"bytearray without bytes is loaded",
       Object("ByteArray", I32(9) + I32(2) + I32(1) + I32(0), 0),
       "bytearray max=9 read=1 write=2 be len=0"},
      {"bytearray whose block runs past the end",
       Object("ByteArray", I32(9) + I32(2) + I32(1) + I32(0) + I32(500)),
       "bytearray max=9 read=1 write=2 be len=0"},
      {"json object becomes a map", Object("Json", Text("{\"b\":1,\"a\":2.5}")),
       "map 2 {0: string \"a\" => float 2.5, 0: string \"b\" => int64 1}"},
      {"json text", Head(100) + Text("[true,null,\"x\",[]]"),
       "array 4 [bool 1, none, string \"x\", array 0 []]"},
      {"json double is a float", Head(100) + Text("[0.1]"), "array 1 [float 0.100000001]"},
      {"json that does not parse", Head(100) + Text("nope"), "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(CopyDump(c.bytes), c.expected) << c.name;
}

TEST(StoredValue, DeepJsonAndDeepValuesAreCut) {
  // Brackets that are opened and never closed; there must be more of them than the depth bound for
  // the cut to show.
  std::string deep(20000, '[');
  // The temporary Wire frees the decoded value at the end of this statement, so the walk below
  // relies on the copy holding nothing of it.
  StoredValue* s = CopyDebugValue(Wire(Head(100) + Text(deep)).get());
  int levels = 0;
  for (StoredValue* n = s; n->kind == DV_ARRAY;) {
    ++levels;
    StoredArray* a = static_cast<StoredArray*>(n);
    // Guards the index below: even the deepest array kept must hold one item, the none that stands
    // for what was cut.
    ASSERT_EQ(a->items.size(), 1u);
    n = a->items[0];
    if (n->kind == DV_NONE) break;
  }
  // The root counts as depth 0, so arrays fill the depths 0 to kMaxValueDepth, one more than the
  // bound.
  EXPECT_EQ(levels, kMaxValueDepth + 1);
  FreeStoredValue(s);
}

// Empty JSON containers come out loaded ("array 0 []", "map 0 {}"), unlike empty ones from the
// wire, which dump with "~".
TEST(StoredValue, JsonConversion) {
  JsonRoot root = Json::CreateJson("{\"m\":{\"x\":-3},\"s\":\"t\",\"e\":[],\"o\":{}}");
  StoredValue* s = JsonToStoredValue(root.m_pRoot);
  EXPECT_EQ(Dump(s),
            "map 4 {0: string \"e\" => array 0 [], 0: string \"m\" => map 1 {0: string \"x\" => "
            "int64 -3}, 0: string \"o\" => map 0 {}, 0: string \"s\" => string \"t\"}");
  FreeStoredValue(s);
  // A null JSON pointer gives a real node of kind none, which has to be freed like any other.
  StoredValue* none = JsonToStoredValue(nullptr);
  EXPECT_EQ(Dump(none), "none");
  FreeStoredValue(none);
}

// Merges each reply into a fresh unloaded node of the given kind; dumps the
// node afterwards, merged once and then a second time.
std::string MergeDump(const std::string& unloaded, const std::string& reply) {
  StoredValue* node = CopyDebugValue(Wire(unloaded).get());
  Wire r(reply);
  // The merge fills the node in place and returns the same pointer, so pointers to it held
  // elsewhere stay good.
  EXPECT_EQ(MergeDebugValue(r.get(), node), node);
  std::string out = Dump(node);
  // The same decoded reply again: a merge that appended, or that took the reply's contents away,
  // would change the second dump.
  MergeDebugValue(r.get(), node);
  out += " / " + Dump(node);
  FreeStoredValue(node);
  return out;
}

// Maps take only maps and classes only classes, while arrays and lists take each other and adopt
// the reply's kind. The size and class name also come from the reply: a map announced with 2
// entries becomes "map 1" after a reply with one. A reply of another shape changes nothing. An
// empty map or array stays unloaded, but a class without members becomes loaded.
TEST(StoredValue, MergesIntoAnUnloadedNode) {
  std::string map = Object("Map", I32(2), 0);
  std::string array = Object("Array", I32(2), 0);
  std::string list = Object("List", I32(2), 0);
  std::string cls = Object("P", I32(0));
  std::string mapReply = Object("Map", I32(1) + I64(4) + Str("k") + Object("Array", I32(3), 0));
  struct Case {
    const char* name;
    std::string node, reply;
    const char* expected;
  } cases[] = {
      {"map with contents", map, mapReply,
       "map 1 {4: string \"k\" => ~array 3} / map 1 {4: string \"k\" => ~array 3}"},
      {"empty map stays unloaded", map, Object("Map", I32(0)), "~map 0 / ~map 0"},
      {"map sent without contents again", map, Object("Map", I32(6), 0), "~map 6 / ~map 6"},
      {"array", array, Object("Array", I32(2) + Int(1) + Int(2)),
       "array 2 [int 1, int 2] / array 2 [int 1, int 2]"},
      {"array node takes a list reply", array, Object("List", I32(1) + Int(9)),
       "list 1 [int 9] / list 1 [int 9]"},
      {"list node takes an array reply", list, Object("Array", I32(0)), "~array 0 / ~array 0"},
      {"class", cls, Object("Q", I32(1) + Text("a") + I32(0) + Int(5)),
       "class Q {a: int 5} / class Q {a: int 5}"},
      {"class without members becomes loaded", cls, Object("Q", I32(0)), "class Q {} / class Q {}"},
      {"another shape leaves the node", map, Object("Array", I32(1) + Int(1)), "~map 2 / ~map 2"},
      {"a scalar leaves the node", array, Int(3), "~array 2 / ~array 2"},
      {"a json object leaves the node", map, Object("Json", Text("{}")), "~map 2 / ~map 2"},
      {"a bytearray leaves the node", cls, Object("ByteArray", I32(1) + I32(0) + I32(0) + I32(0)),
       "~class P / ~class P"},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeDump(c.node, c.reply), c.expected) << c.name;
  EXPECT_EQ(MergeDebugValue(nullptr, nullptr), nullptr);
}

TEST(StoredValue, FreesTreesOfAnyDepth) {
  // Every node of a tree is freed: containers with their keys, values,
  // items and members.
  struct Case {
    const char* name;
    std::string bytes;
    // The count FreeStoredValue is to return. Map keys count as nodes, so one entry makes 3 with
    // the map itself; the bytes of a ByteArray do not.
    size_t nodes;
  } cases[] = {
      {"scalar", Int(1), 1},
      {"map", Object("Map", I32(1) + I64(7) + Str("k") + Int(1)), 3},
      {"class", Object("P", I32(2) + Text("y") + I32(1) + Text("x") + I32(0) + Int(1) + Int(2)), 3},
      {"list of an array", Object("List", I32(2) + Object("Array", I32(1) + Int(1)) + Int(2)), 4},
      {"unloaded map", Object("Map", I32(3), 0), 1},
      {"bytearray", Object("ByteArray", I32(9) + I32(2) + I32(1) + I32(1) + Block("\x05\x06")), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FreeStoredValue(CopyDebugValue(Wire(c.bytes).get())), c.nodes) << c.name;
  EXPECT_EQ(FreeStoredValue(nullptr), 0u);

  // Deeper than any one reply: merged level by level.
  const int kLevels = 100000;
  StoredValue* root = CopyDebugValue(Wire(Object("Array", I32(1), 0)).get());
  StoredValue* leaf = root;
  // One array holding one unloaded array, so each merge loads the current leaf and hangs a new
  // unloaded leaf below it.
  std::string reply = Object("Array", I32(1) + Object("Array", I32(1), 0));
  Wire r(reply);
  for (int i = 0; i < kLevels; ++i) {
    MergeDebugValue(r.get(), leaf);
    // Relies on the merge having just filled leaf; the new item is again an unloaded array, ready
    // for the same reply.
    leaf = static_cast<StoredArray*>(leaf)->items[0];
  }
  // The root plus one node for each merge: 100000 merges make 100001 nodes.
  EXPECT_EQ(FreeStoredValue(root), (size_t)kLevels + 1);
}

}  // namespace
