#include "DebugValue.h"

#include <gtest/gtest.h>

#include <string>

#include "DebugStack.h"
#include "DebugValueDump.h"
#include "ReceivedFrames.h"
#include "WireBytes.h"

namespace {

// The dump of the value decoded from `bytes`, and how many bytes the
// decoder left unread behind it.
std::string Decode(const std::string& bytes) {
  BufferReader reader(bytes.data(), (int)bytes.size());
  DebugValue* v = ReadDebugValue(reader);
  std::string out = Dump(v) + " | rest " + std::to_string(reader.Remaining());
  FreeDebugValue(v);
  return out;
}

TEST(DebugValue, DecodesHandWrittenBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      // Scalars.
      {"int", Int(-5), "int -5 | rest 0"},
      {"float", Head(2) + F32(2.5f), "float 2.5 | rest 0"},
      {"bool", Head(3) + I32(7), "bool 7 | rest 0"},
      {"string", Str("h\xc3\xa9llo"), "string \"h\xc3\xa9llo\" | rest 0"},
      {"function", Head(6) + Text("main"), "function main | rest 0"},
      {"uint is unsigned", Hex("07 00 00 00  00 00 00 00  ff ff ff ff"),
       "uint 4294967295 | rest 0"},
      {"int64", Head(8) + I64(-1234567890123LL), "int64 -1234567890123 | rest 0"},
      {"json text", Head(100) + Text("{\"a\":1}"), "jsontext {\"a\":1} | rest 0"},
      {"tag 0 reads tag and flag only", Head(0, 1) + I32(99), "none | rest 4"},
      {"unknown tag reads tag and flag only", Head(42, 1) + I32(99), "none | rest 4"},
      {"empty payload", "", "none | rest 0"},
      {"int cut short", Head(1) + "\x01\x02", "int 0 | rest 2"},
      {"text past the end", Head(4) + I32(50) + "ab", "string \"\" | rest 6"},
      {"unterminated text leaves the cursor behind its length", Head(4) + I32(2) + "ab" + Int(1),
       "string \"\" | rest 14"},
      {"empty text", Head(4) + Hex("01 00 00 00 00"), "string \"\" | rest 0"},
      // Containers.
      {"map with contents",
       Object("Map", I32(2) + I64(10) + Str("a") + Int(1) + I64(11) + Str("b") + Int(2)),
       "map 2 {10: string \"a\" => int 1, 11: string \"b\" => int 2} | rest 0"},
      {"map without contents", Object("Map", I32(3), 0), "map 3 | rest 0"},
      {"a block longer than its object reads is skipped whole",
       Object("Map", I32(1) + I64(1) + Int(5) + Int(6), 0) + I32(77), "map 1 | rest 4"},
      {"array", Object("Array", I32(2) + Int(1) + Str("x")),
       "array 2 [int 1, string \"x\"] | rest 0"},
      {"list", Object("List", I32(1) + Int(4)), "list 1 [int 4] | rest 0"},
      {"empty array with the flag", Object("Array", I32(0)), "array 0 | rest 0"},
      {"class names are exact", Object("map", I32(0)), "class map 0 | rest 0"},
      {"nested map without contents",
       Object("Map", I32(1) + I64(3) + Str("k") + Object("Map", I32(4), 0)),
       "map 1 {3: string \"k\" => map 4} | rest 0"},
      {"json object", Object("Json", Text("{\"k\":[1,2]}")), "json {\"k\":[1,2]} | rest 0"},
      {"bytearray numbers arrive as maxLen, writePos, readPos",
       Object("ByteArray", I32(16) + I32(3) + I32(1) + I32(1) + Block("\x01\x02\xff")),
       "bytearray max=16 read=1 write=3 le [1,2,255] | rest 0"},
      {"bytearray without contents", Object("ByteArray", I32(16) + I32(3) + I32(1) + I32(0), 0),
       "bytearray max=16 read=1 write=3 be len=0 | rest 0"},
      {"class pairs place their names by index",
       Object("Point", I32(2) + Text("b") + I32(1) + Text("a") + I32(0) + Int(10) + Int(20), 0),
       "class Point 2 {a: int 10, b: int 20} | rest 0"},
      {"class index out of range is ignored",
       Object("C", I32(2) + Text("x") + I32(5) + Text("y") + I32(-1) + Int(1) + Int(2)),
       "class C 2 {: int 1, : int 2} | rest 0"},
      // Hostile counts and lengths.
      {"huge count keeps what came", Object("Array", I32(0x7fffffff) + Int(1)),
       "array 2147483647 [int 1] | rest 0"},
      {"negative count is empty", Object("Array", I32(-5) + Int(1)), "array -5 | rest 0"},
      {"negative map count", Object("Map", I32(-1) + I64(1) + Int(1) + Int(1)), "map -1 | rest 0"},
      {"huge class count: the pairs take what came",
       Object("C", I32(0x7fffffff) + Text("m") + I32(0) + Int(3)), "class C 2147483647 | rest 0"},
      {"negative class count", Object("C", I32(-3) + Text("m") + I32(0) + Int(3)),
       "class C -3 | rest 0"},
      {"array cut short", Object("Array", I32(3) + Int(1) + Head(1)),
       "array 3 [int 1, int 0] | rest 0"},
      {"map entry cut short", Object("Map", I32(2) + I64(1) + Int(1) + Int(2) + I64(2) + Int(3)),
       "map 2 {1: int 1 => int 2, 2: int 3 => none} | rest 0"},
      {"object block past the end is empty", Head(5, 1) + Text("Map") + I32(100) + I32(2),
       "map 0 | rest 8"},
      {"bytearray block past the end is empty",
       Object("ByteArray", I32(8) + I32(0) + I32(0) + I32(0) + I32(1000) + "ab"),
       "bytearray max=8 read=0 write=0 be len=0 | rest 0"},
      {"bytearray negative block is empty",
       Object("ByteArray", I32(8) + I32(0) + I32(0) + I32(0) + I32(-4)),
       "bytearray max=8 read=0 write=0 be len=0 | rest 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.name;
}

// `levels` objects of class `cls` (Array, List, Map or another class),
// each holding the next as its one item, entry or member, the innermost
// holding `leaf`.
std::string Nested(int levels, const std::string& leaf, const std::string& cls = "Array") {
  std::string v = leaf;
  for (int i = 0; i < levels; ++i) {
    if (cls == "Map")
      v = Object(cls, I32(1) + I64(0) + Int(0) + v);
    else if (cls == "Array" || cls == "List")
      v = Object(cls, I32(1) + v);
    else
      v = Object(cls, I32(1) + Text("next") + I32(0) + v, 0);
  }
  return v;
}

// The one item, entry value or member that `v` holds, or null.
DebugValue* Inner(DebugValue* v) {
  DebugValue* inner = nullptr;
  if (IDebugArray* a = v->AsArray()) a->GetItem(0, &inner);
  if (IDebugList* l = v->AsList()) l->GetItem(0, &inner);
  if (IDebugMap* m = v->AsMap()) m->GetItem(0, nullptr, nullptr, &inner);
  if (IDebugClass* c = v->AsClass()) c->GetMember(0, &inner);
  return inner;
}

// An object at the depth bound comes as if sent without its contents: its
// kind and count, nothing inside, so that it can be fetched by its path
// when expanded. What follows it stays in place.
TEST(DebugValue, NestingReachingTheBoundLeavesTheObjectThereUnloaded) {
  const struct {
    const char* cls;
    const char* atTheBound;
  } cases[] = {
      {"Array", "array 1"},
      {"List", "list 1"},
      {"Map", "map 1"},
      {"Node", "class Node 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    // An array holding a value nested far too deep, then a sibling.
    std::string bytes =
        Object("Array", I32(2) + Nested(kMaxValueDepth + 300, Int(1), c.cls) + Int(7)) + Int(8);
    BufferReader reader(bytes.data(), (int)bytes.size());
    DebugValue* v = ReadDebugValue(reader);
    DebugValue* deep = nullptr;
    DebugValue* sibling = nullptr;
    ASSERT_TRUE(v->AsArray()->GetItem(0, &deep));
    ASSERT_TRUE(v->AsArray()->GetItem(1, &sibling));
    EXPECT_EQ(Dump(sibling), "int 7");
    // The outer array is at depth 0, `deep` at 1.
    int depth = 1;
    for (DebugValue* inner; (inner = Inner(deep)) != nullptr; deep = inner) ++depth;
    EXPECT_EQ(depth, kMaxValueDepth);
    EXPECT_EQ(Dump(deep), c.atTheBound);
    DebugValue* next = ReadDebugValue(reader);
    EXPECT_EQ(Dump(next), "int 8");
    FreeDebugValue(next);
    FreeDebugValue(v);
  }

  // Right at the bound everything else is kept: a scalar, and the objects
  // that hold no values.
  const struct {
    std::string leaf;
    const char* kept;
  } leaves[] = {
      {Int(3), "int 3"},
      {Object("Json", Text("[[1]]")), "json [[1]]"},
      {Object("ByteArray", I32(2) + I32(2) + I32(0) + I32(1) + Block("\x01\x02")),
       "bytearray max=2 read=0 write=2 le [1,2]"},
  };
  for (const auto& l : leaves) {
    std::string fits = Nested(kMaxValueDepth, l.leaf);
    BufferReader reader(fits.data(), (int)fits.size());
    DebugValue* kept = ReadDebugValue(reader);
    DebugValue* walk = kept;
    while (walk->kind == DV_ARRAY) ASSERT_TRUE(walk->AsArray()->GetItem(0, &walk));
    EXPECT_EQ(Dump(walk), l.kept);
    FreeDebugValue(kept);
  }
}

TEST(DebugValue, ItemOperationsRefuseIndexesOutsideWhatCame) {
  std::string bytes = Object("C", I32(5) + Text("a") + I32(0) + Int(1));
  BufferReader reader(bytes.data(), (int)bytes.size());
  DebugValue* v = ReadDebugValue(reader);
  IDebugClass* c = v->AsClass();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(v->AsMap(), nullptr);
  DebugValue* out = (DebugValue*)&bytes;  // must stay untouched
  for (int index : {-1, 1, 4, 5}) {
    EXPECT_FALSE(c->GetMember(index, &out)) << index;
    EXPECT_EQ(out, (DebugValue*)&bytes);
  }
  EXPECT_STREQ(c->GetMemberName(-1), "");
  EXPECT_STREQ(c->GetMemberName(4), "");
  EXPECT_STREQ(c->GetMemberName(5), "");
  EXPECT_STREQ(c->GetMemberName(0), "a");
  FreeDebugValue(v);
}

// The frames of a stack reply, one line each: "func line source path".
// Each frame takes at least 4 bytes, so the bytes bound how many there can
// be: a decoder that gives more (or counts them from the announced count)
// is told at once, not after reading billions of frames.
std::string DecodeStack(const std::string& bytes) {
  const int most = (int)bytes.size() / 4;
  BufferReader reader(bytes.data(), (int)bytes.size());
  DebugStack stack(reader);
  if (stack.m_received > most) return "more frames than bytes";
  std::string out = std::to_string(stack.GetCount()) + ":";
  DebugStackFrame f;
  for (int i = 0; stack.GetFrame(i, &f); ++i) {
    if (i == most) return "more frames than bytes";
    out += std::string(" [") + f.funcName + " " + std::to_string(f.line) + " " + f.sourceName +
           " " + f.sourcePath + "]";
  }
  return out;
}

std::string Frame(const std::string& src, const std::string& func, int line,
                  const std::string& path) {
  return Text(src) + Text(func) + I32(line) + Text(path);
}

TEST(DebugStack, DecodesFrames) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"two frames",
       I32(2) + Frame("a.ov", "f", 3, "/p/a.ov") + Frame("b.ov", "main", 9, "/p/b.ov"),
       "2: [f 3 a.ov /p/a.ov] [main 9 b.ov /p/b.ov]"},
      {"empty", I32(0), "0:"},
      {"nothing at all", "", "0:"},
      {"negative count", I32(-2) + Frame("a", "f", 1, "p"), "-2:"},
      {"count far above the bytes", I32(1 << 20) + Frame("a", "f", 1, "p"), "1048576: [f 1 a p]"},
      {"huge count keeps what came", I32(0x7fffffff) + Frame("a", "f", 1, "p"),
       "2147483647: [f 1 a p]"},
      {"frame cut short", I32(2) + Frame("a", "f", 1, "p") + Text("b"), "2: [f 1 a p] [ 0 b ]"},
  };
  // The first case that fails ends the test: a decoder that went by the
  // count would take long over the huge one.
  for (const Case& c : cases) ASSERT_EQ(DecodeStack(c.bytes), c.expected) << c.name;
}

TEST(DebugStack, LongTextsAreCutOnACharacterBoundary) {
  std::string e = "\xc3\xa9";  // two bytes
  struct Case {
    std::string text;
    size_t kept;
  } cases[] = {
      {std::string(1023, 'x'), 1023},
      {std::string(1024, 'x'), 1023},
      {std::string(5000, 'x'), 1023},
      {std::string(1022, 'x') + e, 1022},  // é would end at byte 1024
      {std::string(1021, 'x') + e, 1023},  // é ends at byte 1023: kept
      {std::string(1020, 'x') + "\xf0\x9f\x98\x80", 1020},
      {std::string(1030, '\x80'), 1023},  // no UTF-8: cut where it stands
  };
  for (const Case& c : cases) {
    std::string bytes = I32(1) + Frame(c.text, c.text, 1, c.text);
    BufferReader reader(bytes.data(), (int)bytes.size());
    DebugStack stack(reader);
    DebugStackFrame f;
    memset(&f, 'z', sizeof f);
    ASSERT_TRUE(stack.GetFrame(0, &f));
    for (const char* field : {f.sourceName, f.funcName, f.sourcePath}) {
      EXPECT_EQ(std::string(field), c.text.substr(0, c.kept)) << c.text.size();
      for (size_t i = c.kept; i < 1024; ++i) ASSERT_EQ(field[i], '\0') << i;
    }
    // The frames kept for the stack trace are cut alike.
    ReceivedFrames kept;
    kept.Append(&stack);
    ASSERT_EQ(kept.size(), 1u);
    kept.ForEach([&](const DebugFrameView& k) {
      for (const char* text : {k.sourceName, k.funcName, k.sourcePath})
        EXPECT_EQ(std::string(text), c.text.substr(0, c.kept)) << c.text.size();
      EXPECT_EQ(k.line, 1);
    });
  }
}

// Frames asked for in any order read as in order: each from where the
// message holds it, with nothing kept per frame.
TEST(DebugStack, FramesInAnyOrder) {
  std::string bytes =
      I32(3) + Frame("a", "f", 1, "/a") + Frame("", "", -2, "") + Frame("c.ov", "main", 3, "/c.ov");
  BufferReader reader(bytes.data(), (int)bytes.size());
  DebugStack stack(reader);
  const char* expected[] = {"f 1 a /a", " -2  ", "main 3 c.ov /c.ov"};
  for (int i : {2, 0, 1, 1, 2, 0}) {
    DebugFrameView f;
    ASSERT_TRUE(stack.GetFrameView(i, &f)) << i;
    EXPECT_EQ(std::string(f.funcName) + " " + std::to_string(f.line) + " " + f.sourceName + " " +
                  f.sourcePath,
              expected[i]);
  }
  DebugFrameView f;
  EXPECT_FALSE(stack.GetFrameView(3, &f));
  EXPECT_FALSE(stack.GetFrameView(-1, &f));
  ReceivedFrames kept;
  kept.Append(&stack);
  kept.Append(&stack);  // a second reply before the list is emptied
  std::vector<int> lines;
  kept.ForEach([&](const DebugFrameView& k) { lines.push_back(k.line); });
  EXPECT_EQ(lines, (std::vector<int>{1, -2, 3, 1, -2, 3}));
}

}  // namespace
