/*
 * Runs LSRequest over temporary files filled with hand-made bytes and checks which messages it
 * cuts out, what it skips or discards, and how its buffer grows and shrinks; a last test feeds it
 * what LSResponse writes. One Init() takes one message and leaves its text in m_pBuffer, so the
 * state is checked before the next call. Many inputs end in a small extra frame, whose clean
 * reading shows that the stream is still in step. Some tests replace the static s_pRealloc, which
 * all requests share, so it has to be put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Frame.h"
#include "LSRequest.h"
#include "LSResponse.h"
#include "Restore.h"

namespace {

// A stream holding exactly `bytes`, read from its start.
FILE* StreamOf(const std::string& bytes) {
  // tmpfile opens in binary mode, so "\r\n" passes unchanged and the lengths count exact bytes.
  // The caller closes the stream, which also deletes the file.
  FILE* f = tmpfile();
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  return f;
}

// What successive reads give, up to the end of the input: each text read,
// and what the reader said it skipped.
struct Reads {
  // One entry for each Init() that returned true; an empty body gives an empty string, not a
  // missing entry.
  std::vector<std::string> texts;
  std::string said;
};

// Rewinding makes it legal to read after writing and starts at the first byte. The stream is left
// open, at its end, for the caller to close.
std::string Written(FILE* f) {
  std::string out;
  rewind(f);
  int c;
  while ((c = getc(f)) != EOF) out += (char)c;
  return out;
}

Reads ReadAll(const std::string& bytes) {
  FILE* f = StreamOf(bytes);
  FILE* report = tmpfile();
  LSRequest request(f);
  request.ReportTo(report, "t");
  Reads reads;
  // Each message uses up at least one input byte, so the end must come within size() + 1 calls;
  // the guard stops a reader that never reports it. The `<=` gives an empty input its one call.
  for (size_t guard = 0; guard <= bytes.size() && request.Init(); ++guard)
    reads.texts.emplace_back(request.m_pBuffer);
  // At the end the buffer holds an empty text, not the last message again.
  EXPECT_STREQ(request.m_pBuffer, "");
  EXPECT_FALSE(request.Init());  // the end stays the end
  // Read only after the last Init(), because the call that meets the end of the input may itself
  // report skipped bytes.
  reads.said = Written(report);
  fclose(report);
  fclose(f);
  return reads;
}

// `said` is the whole report of a run, so an empty one demands that nothing was reported as
// skipped.
struct FramingCase {
  const char* name;
  std::string input;
  std::vector<std::string> texts;
  std::string said;
};

// A wrong length is not noticed as such: the body takes just the bytes announced. With 10
// announced for the seven bytes of {"a":1}, it also takes "Con" from the next header. "[2]" must
// still be read, with nothing reported, so a header name has to be recognised even when it begins
// inside the body before it. The "[c]" case is the counterpart: a body ending in "c" must not
// spoil the real name that follows.
TEST(Framing, ReadsTable) {
  // Makes the garbage longer than a report quotes: 33 bytes and these 1000 are the 1033 skipped,
  // of which the first 40 are shown, the 33 and seven of the j's, and then the dots.
  const std::string big(1000, 'j');
  const FramingCase cases[] = {
      {"one message", "Content-Length: 14\r\n\r\n{\"method\":\"x\"}", {"{\"method\":\"x\"}"}, ""},
      {"lower case, no blank, bare line feeds", "content-length:5\n\nhello", {"hello"}, ""},
      {"further header lines are skipped",
       "CONTENT-LENGTH: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}",
       {"{}"},
       ""},
      {"two messages back to back", Frame("{}") + Frame("[1]"), {"{}", "[1]"}, ""},
      {"an empty body", "Content-Length: 0\r\n\r\n", {""}, ""},
      {"carriage returns in the body are kept", "Content-Length: 4\r\n\r\na\r\nb", {"a\r\nb"}, ""},
      {"digits followed by other characters",
       "Content-Length:  7xyz\r\n\r\n{\"a\":1}",
       {"{\"a\":1}"},
       ""},
      {"an empty input", "", {}, ""},
      // What is no message is skipped up to the next header name, wherever
      // it stands, and said.
      {"a stray byte before the header",
       "x" + Frame("{}"),
       {"{}"},
       "t: skipped 1 byte before a message header: \"x\"\n"},
      {"a stray line break between messages",
       Frame("{}") + "\r\n" + Frame("[]"),
       {"{}", "[]"},
       "t: skipped 2 bytes before a message header: \"\\r\\n\"\n"},
      {"a header in the middle of a line, right after a body",
       Frame("{}") + "}]" + Frame("[1]"),
       {"{}", "[1]"},
       "t: skipped 2 bytes before a message header: \"}]\"\n"},
      {"a length one byte short: the next header follows the last byte",
       "Content-Length: 6\r\n\r\n{\"a\":1}" + Frame("[2]"),
       {"{\"a\":1", "[2]"},
       "t: skipped 1 byte before a message header: \"}\"\n"},
      {"a length one byte long: the body took the next header's first byte",
       "Content-Length: 8\r\n\r\n{\"a\":1}" + Frame("[2]"),
       {"{\"a\":1}C", "[2]"},
       ""},
      {"a length three bytes long",
       "Content-Length: 10\r\n\r\n{\"a\":1}" + Frame("[2]"),
       {"{\"a\":1}Con", "[2]"},
       ""},
      {"a body that ends like a header name's start is no header",
       "Content-Length: 3\r\n\r\n[c]" + Frame("{}") + "Content-Length: 1\r\n\r\nc" + Frame("[]"),
       {"[c]", "{}", "c", "[]"},
       ""},
      {"garbage, then a good message",
       "Hello there, my friend\n\r\n{\"id\":1}" + big + Frame("{}"),
       {"{}"},
       "t: skipped 1033 bytes before a message header: "
       "\"Hello there, my friend\\n\\r\\n{\\\"id\\\":1}jjjjjjj\"...\n"},
      {"the header name in any case, in the middle of a line",
       "xxcontent-LENGTH:2\n\n{}",
       {"{}"},
       "t: skipped 2 bytes before a message header: \"xx\"\n"},
      {"a header without a length is skipped with its body",
       "Content-Length\n\n{}" + Frame("[1]"),
       {"[1]"},
       "t: skipped 18 bytes before a message header: \"Content-Length\\n\\n{}\"\n"},
      {"a negative length",
       "Content-Length: -5\r\n\r\nx" + Frame("[1]"),
       {"[1]"},
       "t: skipped 23 bytes before a message header: \"Content-Length: -5\\r\\n\\r\\nx\"\n"},
      {"a header name among the header lines starts the header anew",
       "Content-Length: 5\r\nContent-Length: 3\r\n\r\n[1]",
       {"[1]"},
       "t: skipped 19 bytes before a message header: \"Content-Length: 5\\r\\n\"\n"},
      // Digits that no 64-bit value holds make the header as malformed as a
      // negative length: the next message is read.
      {"a length above every 64-bit value",
       "Content-Length: 99999999999999999999\r\n\r\n{}" + Frame("[1]"),
       {"[1]"},
       "t: skipped 42 bytes before a message header: "
       "\"Content-Length: 99999999999999999999\\r\\n\\r\\n\"...\n"},
      {"a length one above the largest 64-bit value",
       "Content-Length: 18446744073709551616\r\n\r\n{}" + Frame("[1]"),
       {"[1]"},
       "t: skipped 42 bytes before a message header: "
       "\"Content-Length: 18446744073709551616\\r\\n\\r\\n\"...\n"},
      // One that a 64-bit value holds is waited for: it takes the rest.
      {"the largest 64-bit length takes the rest of the input",
       "Content-Length: 18446744073709551615\r\n\r\n{}" + Frame("[1]"),
       {},
       "t: skipped 66 bytes at the end of the input: "
       "\"Content-Length: 18446744073709551615\\r\\n\\r\\n\"...\n"},
      {"the end of the input in the middle of a message",
       Frame("{}") + "Content-Length: 9\r\n\r\n{\"a\"",
       {"{}"},
       "t: skipped 25 bytes at the end of the input: \"Content-Length: "
       "9\\r\\n\\r\\n{\\\"a\\\"\"\n"},
      {"bytes without a header at the end of the input",
       Frame("{}") + "Content-Le",
       {"{}"},
       "t: skipped 10 bytes at the end of the input: \"Content-Le\"\n"},
  };
  for (const FramingCase& c : cases) {
    // The checks inside ReadAll do not know the case, so the trace names it for them too.
    SCOPED_TRACE(c.name);
    Reads reads = ReadAll(c.input);
    EXPECT_EQ(reads.texts, c.texts);
    EXPECT_EQ(reads.said, c.said);
  }
}

// The frame has 19 + 12 + 2 + 7 = 40 bytes and the cuts run from 0 to 39, so the longest input
// lacks only the closing brace. Even then the part of the body already read must not be given out
// as a message.
TEST(Framing, EndOfInputAtEveryStageOfAFrame) {
  const std::string frame = "Content-Length: 7\r\nX-Extra: 1\r\n\r\n{\"a\":1}";
  for (size_t cut = 0; cut < frame.size(); ++cut) {
    SCOPED_TRACE(cut);
    FILE* f = StreamOf(frame.substr(0, cut));
    LSRequest request(f);
    EXPECT_FALSE(request.Init());
    EXPECT_STREQ(request.m_pBuffer, "");
    EXPECT_EQ(request.m_readLen, 0);
    EXPECT_FALSE(request.Init());
    fclose(f);
  }
  // And after a complete message the next read reports the end.
  EXPECT_EQ(ReadAll(Frame("{}") + "Content-Length: 9\r\n\r\n{\"a\"").texts,
            std::vector<std::string>{"{}"});
}

// The text needs one byte more than its body, for the closing NUL: 1048575 bytes just fill a
// capacity of 1048576, and one byte more forces the growth to 2097152.
TEST(Framing, BufferGrowsOnlyWhenNeeded) {
  struct Growth {
    size_t body;
    int capacity;
  } growths[] = {{1048575, 1048576}, {1048576, 2097152}};
  for (const Growth& g : growths) {
    SCOPED_TRACE(g.body);
    std::string body(g.body, 'x');
    FILE* f = StreamOf(Frame(body) + Frame("{}"));
    LSRequest request(f);
    ASSERT_TRUE(request.Init());
    EXPECT_EQ(request.m_readLen, (int)g.body);
    EXPECT_EQ(request.m_capacity, g.capacity);
    EXPECT_EQ(std::string(request.m_pBuffer), body);
    ASSERT_TRUE(request.Init());
    EXPECT_STREQ(request.m_pBuffer, "{}");
    EXPECT_EQ(request.m_capacity, g.capacity);  // never shrinks
    fclose(f);
  }
}

// The limit is inclusive: a body of exactly that length is held, one byte more is discarded.
TEST(Framing, LengthLimit) {
  const long long limit = LSRequest::kMaxContentLength;
  {
    std::string body(limit, 'y');
    FILE* f = StreamOf(Frame(body));
    LSRequest request(f);
    ASSERT_TRUE(request.Init());
    EXPECT_EQ(request.m_readLen, limit);
    // An enlarged buffer gets the body's length plus one initial capacity.
    EXPECT_EQ(request.m_capacity, limit + LSRequest::kInitialCapacity);
    EXPECT_EQ(request.m_discardedLength, 0);
    fclose(f);
  }
  {
    // Above the limit: the body is read and thrown away and the next
    // message is read in step.
    std::string body(limit + 1, 'z');
    FILE* f = StreamOf(Frame(body) + Frame("{}"));
    LSRequest request(f);
    // True although the body is lost: it means that a message was taken from the stream. The
    // caller learns of the loss from a nonzero m_discardedLength, which the next message sets back
    // to 0.
    ASSERT_TRUE(request.Init());
    EXPECT_STREQ(request.m_pBuffer, "");
    EXPECT_EQ(request.m_discardedLength, limit + 1);
    EXPECT_EQ(request.m_capacity, LSRequest::kInitialCapacity);
    ASSERT_TRUE(request.Init());
    EXPECT_STREQ(request.m_pBuffer, "{}");
    EXPECT_EQ(request.m_discardedLength, 0);
    fclose(f);
  }
}

// The line is three times the first buffer size, so it cannot be held whole there. It stands once
// before any header, as garbage, and once among the header lines, where the length already read
// must survive it.
TEST(Framing, OverlongHeaderLineIsDiscarded) {
  std::string line(3 * LSRequest::kInitialCapacity, 'h');
  EXPECT_EQ(ReadAll(line + "\n" + Frame("{}")).texts, std::vector<std::string>{"{}"});
  EXPECT_EQ(ReadAll("Content-Length: 2\r\nX: " + line + "\r\n\r\n{}").texts,
            std::vector<std::string>{"{}"});
}

// Fails as realloc does: the old block stays valid and still belongs to the request.
void* NoMemory(void*, size_t) { return nullptr; }

TEST(Framing, FailedEnlargementKeepsTheOldBuffer) {
  std::string big(2 * LSRequest::kInitialCapacity, 'b');
  FILE* f = StreamOf(Frame(big) + Frame("{}"));
  LSRequest request(f);
  LSRequest::s_pRealloc = NoMemory;
  // The result is kept and checked only after the allocator is back, since a failing ASSERT leaves
  // the test at once and later tests would then run without memory.
  bool first = request.Init();
  LSRequest::s_pRealloc = realloc;
  ASSERT_TRUE(first);
  EXPECT_STREQ(request.m_pBuffer, "");
  EXPECT_EQ(request.m_discardedLength, (long long)big.size());
  EXPECT_EQ(request.m_capacity, LSRequest::kInitialCapacity);
  ASSERT_TRUE(request.Init());
  EXPECT_STREQ(request.m_pBuffer, "{}");
  fclose(f);
}

// Grows a buffer up to 8 MiB, no further.
void* UpTo8MiB(void* buffer, size_t size) {
  // Lets the buffer for a 5 MiB body through and refuses the one for 9 MiB.
  return size <= (8u << 20) ? realloc(buffer, size) : nullptr;
}

// As UpTo8MiB, without memory to make a buffer smaller again.
void* NoShrinking(void* buffer, size_t size) {
  // A shrink is known by its size: it asks for exactly the initial capacity, while growth asks for
  // that plus the body's length.
  return size == (size_t)LSRequest::kInitialCapacity ? nullptr : UpTo8MiB(buffer, size);
}

// The capacity while "{}" is read tells what happened. After a 5 MiB body it is back at the
// initial one if that was asked for; after 2 MiB the buffer is kept as it is. A shrink that fails
// is no error: reading goes on in the large buffer.
TEST(Framing, ALargeBufferIsGivenBackBeforeTheNextMessageWhenAsked) {
  const int initial = LSRequest::kInitialCapacity;
  struct Case {
    const char* name;
    bool giveBack;
    void* (*allocate)(void*, size_t);
    std::vector<int> bodies;  // their lengths, read before "{}"
    int capacity;             // while "{}" is read
  } cases[] = {
      {"grown far beyond its first size", true, UpTo8MiB, {5 << 20}, initial},
      {"not asked for: never shrinks", false, UpTo8MiB, {5 << 20}, (5 << 20) + initial},
      {"grown a little: kept", true, UpTo8MiB, {2 << 20}, (2 << 20) + initial},
      {"a body it could not hold, behind one that grew it",
       true,
       UpTo8MiB,
       {5 << 20, 9 << 20},
       initial},
      {"no memory to shrink it: the large one stays",
       true,
       NoShrinking,
       {5 << 20},
       (5 << 20) + initial},
  };
  // Nothing below sets the static back, and an ASSERT may leave early, so both exits rely on this
  // object. Its name hides the C function here, but UpTo8MiB, defined outside, still calls the
  // real one.
  Restore<void* (*)(void*, size_t)> realloc(LSRequest::s_pRealloc);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LSRequest::s_pRealloc = c.allocate;
    std::string input;
    for (int length : c.bodies) input += Frame(std::string(length, 'x'));
    FILE* f = StreamOf(input + Frame("{}"));
    LSRequest request(f);
    request.GiveBackLargeBuffer(c.giveBack);
    // The 9 MiB body that finds no memory must return true as well, or "{}" would not be the next
    // message.
    for (size_t i = 0; i < c.bodies.size(); ++i) ASSERT_TRUE(request.Init());
    ASSERT_TRUE(request.Init());
    EXPECT_STREQ(request.m_pBuffer, "{}");
    EXPECT_EQ(request.m_capacity, c.capacity);
    fclose(f);
  }
}

TEST(Framing, ABodyWithoutMemoryForItCanLeaveItsMembers) {
  // The null pointer ends the list.
  static const char* const kNames[] = {"type", "seq", "command", nullptr};
  // Too long for the first buffer, so holding the body needs an enlargement, which NoMemory
  // refuses.
  const std::string huge(2 * LSRequest::kInitialCapacity, 'b');
  // Expected for both bodies, so the members come in the order of kNames, not of the body:
  // seqFirst starts with "seq". In seqLast the "seq":9 nested in "arguments" must not be taken for
  // the outer 7.
  const std::string head = R"({"type":"request","seq":7,"command":"evaluate"})";
  const std::string seqFirst =
      R"({"seq":7,"type":"request","command":"evaluate","x":")" + huge + "\"}";
  // As dap-mode writes a request: its "type" and "seq" after the huge value.
  const std::string seqLast = R"({"command":"evaluate","arguments":{"expression":")" + huge +
                              R"(","seq":9},"type":"request","seq":7})";
  const std::string over(LSRequest::kMaxContentLength + 1, 'o');
  struct Case {
    const char* name;
    const char* const* names;
    std::string body;
    std::string left;  // the text the buffer holds after the body
  } cases[] = {
      {"the members before the huge value", kNames, seqFirst, head},
      {"the members after the huge value", kNames, seqLast, head},
      {"not asked for", nullptr, seqLast, ""},
      {"above the limit nothing is kept", kNames, over, ""},
  };
  Restore<void* (*)(void*, size_t)> realloc(LSRequest::s_pRealloc);
  // In force for the whole loop, so neither the constructor nor the short "{}" may depend on an
  // allocation through s_pRealloc.
  LSRequest::s_pRealloc = NoMemory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& body = c.body;
    FILE* f = StreamOf(Frame(body) + Frame("{}"));
    LSRequest request(f);
    request.KeepUnheldMembers(c.names);
    ASSERT_TRUE(request.Init());
    // Counts the whole body, even when some members of it were kept.
    EXPECT_EQ(request.m_discardedLength, (long long)body.size());
    EXPECT_EQ(std::string(request.m_pBuffer), c.left);
    // The length of the kept text stands here while m_readLen stays 0, which tells such a text
    // from a body read in full.
    EXPECT_EQ(request.m_unheldMembers, (int)c.left.size());
    EXPECT_EQ(request.m_readLen, 0);
    // The stream stays in step, and the next body holds nothing of it.
    ASSERT_TRUE(request.Init());
    EXPECT_STREQ(request.m_pBuffer, "{}");
    EXPECT_EQ(request.m_unheldMembers, 0);
    fclose(f);
  }
}

TEST(Framing, ResponseHeaderHasABlankAfterTheColon) {
  FILE* f = tmpfile();
  // The count is shared by all responses of the process, so only its increase is checked.
  unsigned long before = LSResponse::SentCount();
  LSResponse("{}", f);
  // The length counts bytes, not characters: the accented letter takes two, which makes 10.
  LSResponse("{\"s\":\"\xC3\xA9\"}", f);
  EXPECT_EQ(LSResponse::SentCount(), before + 2);
  EXPECT_EQ(Written(f),
            "Content-Length: 2\r\n\r\n{}Content-Length: 10\r\n\r\n{\"s\":\"\xC3\xA9\"}");
  fclose(f);

  // What the writer writes, the reader reads back.
  FILE* g = tmpfile();
  LSResponse("{\"a\":[1,2]}", g);
  LSResponse("{}", g);
  // Needed between writing and reading the same stream, and it takes the reader back to the first
  // header.
  rewind(g);
  LSRequest request(g);
  ASSERT_TRUE(request.Init());
  EXPECT_STREQ(request.m_pBuffer, "{\"a\":[1,2]}");
  ASSERT_TRUE(request.Init());
  EXPECT_STREQ(request.m_pBuffer, "{}");
  EXPECT_FALSE(request.Init());
  fclose(g);
}

}  // namespace
