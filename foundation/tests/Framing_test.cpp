#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Frame.h"
#include "LSRequest.h"
#include "LSResponse.h"

namespace {

// A stream holding exactly `bytes`, read from its start.
FILE* StreamOf(const std::string& bytes) {
  FILE* f = tmpfile();
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  return f;
}

// Every text that successive reads give, up to the end of the input.
std::vector<std::string> ReadAll(const std::string& bytes) {
  FILE* f = StreamOf(bytes);
  LSRequest request(f);
  std::vector<std::string> texts;
  for (size_t guard = 0; guard <= bytes.size() && request.Init(); ++guard)
    texts.emplace_back(request.m_pBuffer);
  EXPECT_STREQ(request.m_pBuffer, "");
  EXPECT_FALSE(request.Init());  // the end stays the end
  fclose(f);
  return texts;
}

struct FramingCase {
  const char* name;
  std::string input;
  std::vector<std::string> texts;
};

TEST(Framing, ReadsTable) {
  const FramingCase cases[] = {
      {"one message", "Content-Length: 14\r\n\r\n{\"method\":\"x\"}", {"{\"method\":\"x\"}"}},
      {"lower case, no blank, bare line feeds", "content-length:5\n\nhello", {"hello"}},
      {"further header lines are skipped",
       "CONTENT-LENGTH: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}",
       {"{}"}},
      {"two messages back to back", Frame("{}") + Frame("[1]"), {"{}", "[1]"}},
      {"a stray line break is a line with no body",
       Frame("{}") + "\r\n" + Frame("[]"),
       {"{}", "\n", "[]"}},
      {"a first line that is no header is cut after 14 characters",
       "Hello there, my friend\n" + Frame("{}"),
       {"Hello there, m", "{}"}},
      {"an empty body", "Content-Length: 0\r\n\r\n", {""}},
      {"no length at all", "Content-Length\n\n" + Frame("{}"), {"", "{}"}},
      {"carriage returns in the body are kept", "Content-Length: 4\r\n\r\na\r\nb", {"a\r\nb"}},
      {"a negative length gives an empty body",
       "Content-Length: -5\r\n\r\n" + Frame("x"),
       {"", "x"}},
      {"digits followed by other characters",
       "Content-Length:  7xyz\r\n\r\n{\"a\":1}",
       {"{\"a\":1}"}},
      {"a length past 32 bits is not wrapped", "Content-Length: 4294967298\r\n\r\nab", {}},
      {"an empty input", "", {}},
  };
  for (const FramingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.input), c.texts);
  }
}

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
  EXPECT_EQ(ReadAll(Frame("{}") + "Content-Length: 9\r\n\r\n{\"a\""),
            std::vector<std::string>{"{}"});
}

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

TEST(Framing, LengthLimit) {
  const long long limit = LSRequest::kMaxContentLength;
  {
    std::string body(limit, 'y');
    FILE* f = StreamOf(Frame(body));
    LSRequest request(f);
    ASSERT_TRUE(request.Init());
    EXPECT_EQ(request.m_readLen, limit);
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

TEST(Framing, OverlongHeaderLineIsDiscarded) {
  std::string line(3 * LSRequest::kInitialCapacity, 'h');
  EXPECT_EQ(ReadAll(line + "\n" + Frame("{}")), (std::vector<std::string>{"", "{}"}));
  EXPECT_EQ(ReadAll("Content-Length: 2\r\nX: " + line + "\r\n\r\n{}"),
            std::vector<std::string>{"{}"});
}

void* NoMemory(void*, size_t) { return nullptr; }

TEST(Framing, FailedEnlargementKeepsTheOldBuffer) {
  std::string big(2 * LSRequest::kInitialCapacity, 'b');
  FILE* f = StreamOf(Frame(big) + Frame("{}"));
  LSRequest request(f);
  LSRequest::s_pRealloc = NoMemory;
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

std::string Written(FILE* f) {
  std::string out;
  rewind(f);
  int c;
  while ((c = getc(f)) != EOF) out += (char)c;
  return out;
}

TEST(Framing, ResponseHeaderHasABlankAfterTheColon) {
  FILE* f = tmpfile();
  unsigned long before = LSResponse::SentCount();
  LSResponse("{}", f);
  LSResponse("{\"s\":\"\xC3\xA9\"}", f);
  EXPECT_EQ(LSResponse::SentCount(), before + 2);
  EXPECT_EQ(Written(f),
            "Content-Length: 2\r\n\r\n{}Content-Length: 10\r\n\r\n{\"s\":\"\xC3\xA9\"}");
  fclose(f);

  // What the writer writes, the reader reads back.
  FILE* g = tmpfile();
  LSResponse("{\"a\":[1,2]}", g);
  LSResponse("{}", g);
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
