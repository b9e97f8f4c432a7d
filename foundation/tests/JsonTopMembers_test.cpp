/*
 * Feeds JSON text in chunks to a scanner that picks out named members of the root object, then
 * compares what it writes back with an expected object. A helper runs one text through a fresh
 * scanner at given cut points, so a table can demand the same result for the whole text, for two
 * chunks and for single bytes. The second test reads picked values one by one and tries the writer
 * at the exact edge of its buffer.
 */
#include "JsonTopMembers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The null ends the list. A name's position is the index that Value takes and its place in the
// output: a text with seq before type still comes out with type first.
const char* const kNames[] = {"type", "seq", "command", nullptr};

// The members that `text` leaves when it passes in the chunks that
// `splits` (ascending offsets) cut it into.
std::string Picked(const std::string& text, const std::vector<size_t>& splits) {
  JsonTopMembers members(kNames);
  size_t from = 0;
  for (size_t to : splits) {
    // A chunk goes in as pointer and length, with no NUL after it. A split at 0 makes the first
    // chunk empty, which must change nothing.
    members.Scan(text.data() + from, to - from);
    from = to;
  }
  // The rest after the last split, or the whole text when there are no splits.
  members.Scan(text.data() + from, text.size() - from);
  char out[1024];
  int length = members.Write(out, sizeof out);
  // The returned length leaves out the closing NUL, and is 0 with an empty string when nothing was
  // picked.
  EXPECT_EQ(length, (int)strlen(out));
  return out;
}

TEST(JsonTopMembers, PicksTheRootsMembersWhereverTheyStandAndWhateverTheChunks) {
  // With its two quotes the value takes kValueRoom + 2 bytes, so it is dropped while the seq after
  // it is still picked.
  const std::string longCommand(JsonTopMembers::kValueRoom, 'c');
  struct Case {
    const char* name;
    std::string text;
    std::string picked;
  } cases[] = {
      {"seq first", R"({"seq":5,"type":"request","command":"next"})",
       R"({"type":"request","seq":5,"command":"next"})"},
      {"dap-mode's order: type and seq last",
       R"({"command":"next","arguments":{"threadId":1},"type":"request","seq":5})",
       R"({"type":"request","seq":5,"command":"next"})"},
      {"a string holding braces, quotes, escapes and a member's text",
       R"({"command":"evaluate","arguments":{"expression":"}{\"seq\":5,\"type\":\"request\"} \\"},"type":"request","seq":8})",
       R"({"type":"request","seq":8,"command":"evaluate"})"},
      {"a root string that ends in an escaped backslash before a quote",
       R"({"x":"\\\",\"seq\":5,\"","type":"request"})", R"({"type":"request"})"},
      {"nested objects and arrays holding the names",
       R"({"arguments":{"seq":3,"type":"request","inner":{"seq":4}},"a":[1,"]",{"seq":2}],"command":"c"})",
       R"({"command":"c"})"},
      {"cut in a number: no delimiter followed it",
       R"({"command":"evaluate","arguments":{"expression":"x"},"type":"request","seq":12)",
       R"({"type":"request","command":"evaluate"})"},
      {"cut in a string", R"({"type":"request","seq":3,"command":"eval)",
       R"({"type":"request","seq":3})"},
      {"cut after a string", R"({"seq":3,"type":"request")", R"({"seq":3})"},
      {"white space anywhere", "\r\n { \"seq\" :\t5 ,\n\"type\" : \"request\" } ",
       R"({"type":"request","seq":5})"},
      {"an escaped key; values as written", R"({"s\u0065q":6,"command":"ne\u0078t"})",
       R"({"seq":6,"command":"ne\u0078t"})"},
      {"a longer key that starts with a name", R"({"sequence":1,"seqs":4,"seq":2})",
       R"({"seq":2})"},
      {"a value of any kind", R"({"seq":{"a":[1]},"type":null,"command":-2.5e3})",
       R"({"type":null,"seq":{"a":[1]},"command":-2.5e3})"},
      {"the second member of a name ends the reading", R"({"seq":1,"seq":2,"type":"request"})",
       R"({"seq":1})"},
      {"nothing after the root", R"({"seq":1} {"type":"request"})", R"({"seq":1})"},
      {"a value too long is not kept", R"({"command":")" + longCommand + R"(","seq":1})",
       R"({"seq":1})"},
      {"a value no JSON reads ends the reading", R"({"seq":1,"command":@x,"type":"request"})",
       R"({"seq":1})"},
      {"a NUL byte ends the text", std::string(R"({"seq":1,"type":"req)") + '\0' + R"(uest"})",
       R"({"seq":1})"},
      {"a root that is no object", R"(["seq",1,{"seq":1}])", ""},
      {"bytes before the root", R"(x{"seq":1})", ""},
      {"no members", R"({"a":1})", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Picked(c.text, {}), c.picked);
    // Every cut into two chunks, and one byte at a time.
    for (size_t at = 0; at <= c.text.size(); ++at)
      ASSERT_EQ(Picked(c.text, {at}), c.picked) << "cut at " << at;
    // Splits at 1 to size - 1 leave one byte in each chunk.
    std::vector<size_t> bytes;
    for (size_t at = 1; at < c.text.size(); ++at) bytes.push_back(at);
    EXPECT_EQ(Picked(c.text, bytes), c.picked);
  }
}

TEST(JsonTopMembers, GivesEachValueAndWritesOnlyWhereThereIsRoom) {
  JsonTopMembers members(kNames);
  const std::string text = R"({"command":"next","seq":12})";
  members.Scan(text.data(), text.size());
  // A name the text lacks gives null, and so does index 3 below, where the list has its closing
  // null.
  EXPECT_EQ(members.Value(0), nullptr);
  EXPECT_STREQ(members.Value(1), "12");
  // Values are kept as written, so a string still has its quotes.
  EXPECT_STREQ(members.Value(2), "\"next\"");
  EXPECT_EQ(members.Value(3), nullptr);
  const std::string written = R"({"seq":12,"command":"next"})";
  char out[64] = "x";
  // Room for the text without its NUL is one byte short: nothing is written but an empty string,
  // which replaces the "x". One byte more is enough.
  EXPECT_EQ(members.Write(out, (int)written.size()), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(members.Write(out, (int)written.size() + 1), (int)written.size());
  EXPECT_EQ(out, written);
}

}  // namespace
