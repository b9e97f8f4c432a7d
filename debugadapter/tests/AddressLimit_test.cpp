// The adapter as an editor starts it, under an address-space limit of
// 512 MB set by this test's own launcher, answering replies of 8 MiB whose
// items are as small as the wire allows: what it keeps grows with the bytes
// received, never by a fixed record per item, so the limit is never reached.
// The sanitizers reserve far more address space than any such limit, so the
// test does not run in their build.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdapterProcess.h"
#include "Sanitizer.h"

namespace {

const long long kAddressLimit = 512LL << 20;
const int kDeadlineMs = 120000;
const int kMiB = 1 << 20;

// The end of a stack trace's answer of `total` frames, the first answer
// of the session: the count, and the last frame with its id.
std::string LastFrame(int total) {
  std::string n = std::to_string(total);
  return R"({"totalFrames":)" + n + R"(,"stackFrames":[)" + "\n" + R"("id":)" + n +
         R"(,"column":1}]}})";
}

TEST(AddressLimit, EightMiBRepliesAreAnsweredWithin512MB) {
#ifdef OV_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  struct Case {
    const char* name;
    std::string scenario;
    const char* command;   // "stackTrace", or "evaluate" and then "variables"
    std::string expected;  // in the last answer: each line, in order
  };
  const int frames = 8 * kMiB / 4, minimal = 8 * kMiB / 19, items = 8 * kMiB / 8;
  const Case cases[] = {
      {"frames of 4 bytes (lengths 0: empty texts)",
       R"({"afterHandshake":"stop","rawStack":{"frame":"00000000","repeat":)" +
           std::to_string(frames) + "}}",
       "stackTrace", LastFrame(frames)},
      {"well-formed frames with empty texts",
       R"({"afterHandshake":"stop","rawStack":{"frame":"0100000000 0100000000 00000000 0100000000","repeat":)" +
           std::to_string(minimal) + "}}",
       "stackTrace", LastFrame(minimal)},
      {"an Array of values without a body",
       R"({"afterHandshake":"stop","values":[{"v":{"array":[null],"repeat":)" +
           std::to_string(items) + "}}]}",
       "evaluate",
       R"({"variablesReference":0,"value":"null","type":"property","name":"[)" +
           std::to_string(items - 1) + R"(]"}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdapterProcess adapter(OV_ADAPTER, OV_FAKE_INTERPRETER, c.scenario, kAddressLimit);
    ASSERT_TRUE(adapter.Started());
    ASSERT_TRUE(adapter.LaunchStopped(30000));
    std::string answer;
    ASSERT_TRUE(
        adapter.Response(adapter.Request("stackTrace", R"({"threadId":1})"), answer, kDeadlineMs));
    if (std::string(c.command) == "evaluate") {
      ASSERT_TRUE(adapter.Response(adapter.Request("evaluate", R"({"expression":"v","frameId":1})"),
                                   answer, kDeadlineMs));
      EXPECT_NE(answer.find("Array (size=" + std::to_string(items) + ")"), std::string::npos)
          << answer;
      ASSERT_TRUE(adapter.Response(
          adapter.Request("variables",
                          "{\"variablesReference\":" +
                              std::to_string(AdapterProcess::VariablesReference(answer)) + "}"),
          answer, kDeadlineMs));
    }
    // Each line of the expected text is found, in order.
    size_t at = 0;
    for (size_t from = 0, to; from < c.expected.size(); from = to + 1) {
      to = c.expected.find('\n', from);
      if (to == std::string::npos) to = c.expected.size();
      at = answer.find(c.expected.substr(from, to - from), at);
      ASSERT_NE(at, std::string::npos)
          << c.expected.substr(from, to - from) << "\n"
          << answer.substr(0, 200) << "..."
          << answer.substr(answer.size() - std::min<size_t>(answer.size(), 200));
    }
    // Still serving, and it ends as usual.
    ASSERT_TRUE(adapter.Response(adapter.Request("threads"), answer, kDeadlineMs));
    int status = adapter.Close();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// Requests written while the worker waits (here for a reply that comes
// late) wait in its queue: each costs the bytes it holds, so thousands of
// them fit, and every one is answered.
TEST(AddressLimit, ThousandsOfPipelinedEvaluatesAreAllAnswered) {
#ifdef OV_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  const int kEvaluates = 2000;
  AdapterProcess adapter(OV_ADAPTER, OV_FAKE_INTERPRETER,
                         R"({"afterHandshake":"stop","values":[{"v":7}],)"
                         R"("fault":{"kind":"late-reply","on":2,"delayMs":1000}})",
                         kAddressLimit);
  ASSERT_TRUE(adapter.Started());
  ASSERT_TRUE(adapter.LaunchStopped(30000));
  std::string answer;
  ASSERT_TRUE(
      adapter.Response(adapter.Request("stackTrace", R"({"threadId":1})"), answer, kDeadlineMs));
  std::vector<int> seqs;
  for (int i = 0; i < kEvaluates; ++i)
    seqs.push_back(adapter.Request("evaluate", R"({"expression":"v","frameId":1})"));
  for (int seq : seqs)
    ASSERT_TRUE(adapter.Response(seq, answer, kDeadlineMs)) << "no answer to " << seq;
  EXPECT_NE(answer.find("\"result\":\"7\""), std::string::npos) << answer;
  int status = adapter.Close();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A request larger than the memory left, wherever it runs short (the
// reader's buffer, the queued copy, the tree): said, answered with
// "success": false under its "seq", and the next request served.
TEST(AddressLimit, ARequestLargerThanTheMemoryLeftIsAnsweredAndTheNextServed) {
#ifdef OV_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  using Order = AdapterProcess::Order;
  struct Case {
    const char* name;
    long long limit;
    int expression;  // bytes
    Order order;
  } cases[] = {
      {"30 MB under 100 MB", 100LL << 20, 30 << 20, Order::kSeqFirst},
      {"45 MB under 60 MB", 60LL << 20, 45 << 20, Order::kSeqFirst},
      // As dap-mode writes it: "type" and "seq" after the huge expression.
      {"30 MB under 100 MB, seq last", 100LL << 20, 30 << 20, Order::kSeqLast},
      {"30 MB under 40 MB, seq last", 40LL << 20, 30 << 20, Order::kSeqLast},
      {"45 MB under 60 MB, seq last", 60LL << 20, 45 << 20, Order::kSeqLast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdapterProcess adapter(OV_ADAPTER, OV_FAKE_INTERPRETER, "{}", c.limit);
    ASSERT_TRUE(adapter.Started());
    std::string answer;
    int big = adapter.Request(
        "evaluate", R"({"expression":")" + std::string(c.expression, 'x') + R"(","frameId":1})",
        c.order);
    ASSERT_TRUE(adapter.Response(big, answer, kDeadlineMs));
    EXPECT_NE(answer.find(R"("success":false)"), std::string::npos) << answer;
    EXPECT_NE(answer.find(R"("command":"evaluate")"), std::string::npos) << answer;
    // Served as usual: what the large one took is free again.
    ASSERT_TRUE(adapter.Response(adapter.Request("threads"), answer, kDeadlineMs));
    EXPECT_NE(answer.find(R"("success":true)"), std::string::npos) << answer;
    EXPECT_NE(answer.find(R"("command":"threads")"), std::string::npos) << answer;
    int status = adapter.Close();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

}  // namespace
