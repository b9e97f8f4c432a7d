// The replies of an interpreter that answers in order but late, drops
// replies, answers with the wrong kind or sends replies nobody asked for,
// matched to the session's queries on the fake clock: every evaluate shows
// its own value or nothing, never another's, and the link comes back in
// step, which is said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DebugSessionPeer.h"
#include "Json.h"
#include "SessionStubs.h"
#include "ValueStubs.h"
#include "WireBytes.h"

namespace {

// What the interpreter does with the reply to one query.
struct ReplyFault {
  // The reply comes this much later than its turn; the replies after it
  // queue behind it.
  int heldMs = 0;
  // It never comes.
  bool dropped = false;
  // A reply of the other kind comes in its place: a stack for an
  // evaluation, the value 0 for a stack query.
  bool otherKind = false;
  // It comes twice.
  bool doubled = false;
  // Right behind it, values of 7 that nobody asked for.
  int strayValues = 0;
};

// An interpreter stopped where a = 1, b = 2, c = "cee", with one frame on
// its stack. It answers its queries in their order, each reply `paceMs`
// after the one before (or after its query), and the queries numbered in
// `faults` (from 1, probes included) as their fault says. A poll hands over
// every reply whose time has come on the fake clock.
class PacedInterpreter : public ReplyClient {
 public:
  PacedInterpreter(int paceMs, std::map<int, ReplyFault> faults)
      : m_paceMs(paceMs), m_faults(std::move(faults)) {}

  bool Evaluate(const char* e, int, bool) override {
    if (!Record("evaluate " + std::string(e))) return false;
    Answer(QUERY_VALUE, e);
    return true;
  }
  bool GetStack() override {
    if (!Record("stack")) return false;
    Answer(QUERY_STACK, "");
    return true;
  }
  int Descriptor() override { return descriptor; }
  void Poll() override {
    while (connected && !m_due.empty() && m_due.front().at <= g_pClock->NowMs()) {
      std::function<void()> reply = m_due.front().reply;
      m_due.pop_front();
      reply();
    }
  }

  // A descriptor for the waits to watch (-1: none, and a wait looks again
  // every few milliseconds). The fake clock then passes a wait's whole
  // time at once, so a reply due within it would come only at its end:
  // only for replies that come at once or never.
  int descriptor = -1;

 private:
  struct Due {
    long long at;
    std::function<void()> reply;
  };

  void Answer(QueryKind kind, const std::string& expression) {
    const ReplyFault fault = m_faults[++m_queries];
    if (fault.dropped) return;
    m_lastAt = std::max(m_lastAt, g_pClock->NowMs()) + m_paceMs + fault.heldMs;
    if ((kind == QUERY_STACK) != fault.otherKind)
      Stack(I32(1) + Text("a.ov") + Text("f") + I32(3) + Text("/w/a.ov"));
    else if (kind == QUERY_STACK)
      Value(Int(0));
    else if (expression == "a" || expression == "b")
      Value(Int(expression == "a" ? 1 : 2));
    else if (expression == "c")
      Value(Str("cee"));
    else
      NoValue();
    if (fault.doubled) replies.push_back(replies.back());
    for (int i = 0; i < fault.strayValues; ++i) Value(Int(7));
    // Scripted as the stub scripts its replies, and handed over in time.
    for (; !replies.empty(); replies.pop_front()) m_due.push_back({m_lastAt, replies.front()});
  }

  int m_paceMs;
  std::map<int, ReplyFault> m_faults;
  int m_queries = 0;
  long long m_lastAt = 0;
  std::deque<Due> m_due;
};

// The session at a stop, talking to a paced interpreter.
class PacedSession {
 public:
  PacedSession(int paceMs, std::map<int, ReplyFault> faults)
      : m_interpreter(paceMs, std::move(faults)) {
    UseClient(&m_interpreter);
    NoStopYet();
    m_frameId = GiveFrameIds(1);
  }

  // What a request shows: an evaluate of "a", "b" or "c" its result, "stack"
  // the number of frames of a stack trace; "wait N" lets N ms pass, in
  // which the worker reads what arrives, and shows nothing.
  std::string Ask(const std::string& request) {
    if (request.rfind("wait ", 0) == 0) {
      m_session.clock.Advance(std::stoi(request.substr(5)));
      g_DebugSession.Poll();
      return "";
    }
    if (request == "stack") {
      int firstId = 0, total = 0;
      g_DebugSession.GetStackTrace(1, 0, 0, firstId, total);
      return std::to_string(total) + (total == 1 ? " frame" : " frames");
    }
    EvaluateResult result;
    g_DebugSession.EvaluateExpression(request, m_frameId, result);
    return result.result;
  }

  // What the adapter has said in stderr "output" events since the last
  // call, without its "ovdebug: " and the line's end.
  std::vector<std::string> Said() {
    std::vector<std::string> said;
    for (const std::string& message : m_session.Messages()) {
      JsonRoot root = Json::CreateJson(message.c_str());
      JsonObject* body = root.m_pRoot ? root.m_pRoot->GetValue("body") : nullptr;
      std::string output;
      if (!body || !JsonText(body->GetValue("output"), output)) continue;
      const std::string prefix = "ovdebug: ";
      if (output.rfind(prefix, 0) == 0) output = output.substr(prefix.size());
      if (!output.empty() && output.back() == '\n') output.pop_back();
      said.push_back(output);
    }
    return said;
  }

  PacedInterpreter& Interpreter() { return m_interpreter; }

 private:
  SessionScope m_session;
  ValueStateScope m_values;
  PacedInterpreter m_interpreter;
  int m_frameId = 0;
};

const char kNoReplyToA[] = "no reply to evaluate \"a\" within 3000 ms";
const char kNoReplyToTheStack[] = "no reply to the stack query within 3000 ms";
const char kBackInStep[] = "the link to the interpreter is back in step";

// What is said of `count` replies that came unasked, before the query `what`.
std::string Dropped(int count, const std::string& what) {
  return "dropped " + std::to_string(count) + (count == 1 ? " reply" : " replies") +
         " from the interpreter that no query awaited; the link is brought back in step before " +
         what;
}

// Each request and what it shows, in order; then what was said. A request
// answered with nothing shows "unknow" (or no frames) and was cost by the
// fault; none shows another's value.
TEST(Replies, EveryEvaluateShowsItsOwnValueOrNothing) {
  struct Step {
    const char* request;
    const char* shown;
  };
  struct Case {
    const char* name;
    int paceMs;
    std::map<int, ReplyFault> faults;
    std::vector<Step> steps;
    std::vector<std::string> said;
    // An interpreter that goes on sending replies unasked keeps it out of
    // step.
    bool endsInStep = true;
  };
  ReplyFault held3500, held4000, held7000, dropped, otherKind, doubled, stray;
  held3500.heldMs = 3500;
  held4000.heldMs = 4000;
  held7000.heldMs = 7000;
  dropped.dropped = true;
  otherKind.otherKind = true;
  doubled.doubled = true;
  stray.strayValues = 1;
  std::map<int, ReplyFault> everyReplyDoubled;
  for (int query = 2; query <= 64; ++query) everyReplyDoubled[query] = doubled;
  const Case cases[] = {
      {"in step", 250, {}, {{"a", "1"}, {"stack", "1 frame"}, {"b", "2"}}, {}},
      // Its probe, a stack query, has the late value come and go first.
      {"a late value",
       0,
       {{1, held3500}},
       {{"a", "unknow"}, {"b", "2"}, {"c", "\"cee\""}},
       {kNoReplyToA, kBackInStep}},
      {"a dropped value",
       0,
       {{1, dropped}},
       {{"a", "unknow"}, {"b", "2"}, {"stack", "1 frame"}},
       {kNoReplyToA, kBackInStep}},
      // No value is owed: the evaluate goes out at once, and its answer
      // comes after the late stack.
      {"a late stack",
       0,
       {{1, held3500}},
       {{"stack", "0 frames"}, {"a", "1"}, {"stack", "1 frame"}},
       {kNoReplyToTheStack, kBackInStep}},
      {"a value nobody asked for",
       0,
       {{1, stray}},
       {{"a", "1"}, {"b", "2"}, {"c", "\"cee\""}},
       {Dropped(1, "evaluate \"b\""), kBackInStep}},
      {"a value sent twice",
       0,
       {{1, doubled}},
       {{"a", "1"}, {"b", "2"}},
       {Dropped(1, "evaluate \"b\""), kBackInStep}},
      // From the second query on, every reply comes twice, the copy right
      // behind it: each query drops the copies before it and says so, then
      // goes out behind a probe of the other kind, whose own copy cannot
      // answer it. (The second a, b and c are answered from the cache.)
      {"every reply sent twice",
       0,
       everyReplyDoubled,
       {{"stack", "1 frame"},
        {"a", "1"},
        {"b", "2"},
        {"c", "\"cee\""},
        {"stack", "1 frame"},
        {"a", "1"},
        {"b", "2"},
        {"c", "\"cee\""}},
       {Dropped(1, "evaluate \"b\""), Dropped(2, "evaluate \"c\""), Dropped(2, "the stack query")},
       false},
      {"an evaluate answered with a stack",
       0,
       {{1, otherKind}},
       {{"a", "unknow"}, {"b", "2"}, {"stack", "1 frame"}},
       {kNoReplyToA, kBackInStep}},
      // The probe of "b" waits behind the held value and misses too; the
      // probe of "c" comes after both.
      {"several late in a row",
       250,
       {{1, held7000}},
       {{"a", "unknow"}, {"b", "unknow"}, {"c", "\"cee\""}, {"a", "1"}, {"b", "2"}},
       {kNoReplyToA, kNoReplyToTheStack, kBackInStep}},
      // A value and a stack owed: the stack probe's reply is taken for the
      // owed stack, and its own comes after it.
      {"both kinds owed",
       0,
       {{1, dropped}, {2, held4000}},
       {{"a", "unknow"}, {"stack", "0 frames"}, {"b", "2"}, {"stack", "1 frame"}, {"a", "1"}},
       {kNoReplyToA, kNoReplyToTheStack, kBackInStep}},
      // A value and a probe dropped: the next probe's reply is taken for the
      // dropped probe's, so that probe misses as well; a reply of the other
      // kind then shows that none of them will come.
      {"a value and its probe dropped",
       0,
       {{1, dropped}, {2, dropped}},
       {{"a", "unknow"},
        {"b", "unknow"},
        {"c", "unknow"},
        {"a", "1"},
        {"b", "2"},
        {"c", "\"cee\""}},
       {kNoReplyToA, kNoReplyToTheStack, kNoReplyToTheStack, kBackInStep}},
      // Each reply 250 ms after the one before, the value of "a" held 7 s:
      // "a", the probe of "b" and the stack miss their deadline, and the
      // replies arrive afterwards.
      {"late replies in a row, then every reply in",
       250,
       {{1, held7000}},
       {{"a", "unknow"},
        {"b", "unknow"},
        {"stack", "1 frame"},
        {"b", "2"},
        {"c", "\"cee\""},
        {"a", "1"},
        {"wait 4000", ""},
        {"stack", "1 frame"}},
       {kNoReplyToA, kNoReplyToTheStack, kBackInStep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PacedSession replies(c.paceMs, c.faults);
    for (const Step& step : c.steps)
      EXPECT_EQ(replies.Ask(step.request), step.shown) << step.request;
    EXPECT_EQ(replies.Said(), c.said);
    EXPECT_EQ(LinkInStep(), c.endsInStep);
  }
}

// An interpreter that answers none of 100 queries, alternately evaluates
// and stack queries, each given up at its deadline, and then answers again:
// what the session keeps of the replies owed stays as small as after the
// first, and one more request brings the link back in step.
TEST(Replies, AnInterpreterThatStopsAnsweringCostsNoMemoryPerQuery) {
  const int kMissed = 100;
  std::map<int, ReplyFault> faults;
  for (int query = 1; query <= kMissed; ++query) faults[query].dropped = true;
  PacedSession session(0, faults);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  session.Interpreter().descriptor = fds[0];
  size_t mostRuns = 0;
  for (int request = 0; request < kMissed; ++request) {
    SCOPED_TRACE(request);
    EXPECT_EQ(session.Ask(request % 2 ? "stack" : "a"), request % 2 ? "0 frames" : "unknow");
    mostRuns = std::max(mostRuns, RepliesOwed().Runs());
  }
  EXPECT_EQ(session.Interpreter().ops.size(), (size_t)kMissed);
  EXPECT_LE(mostRuns, 2u);
  // Answering again: the first probe's reply is taken for a query that owes
  // one, and the probe misses too; the next query, of the other kind than
  // those owed, goes out alone, and its answer shows that no reply owed will
  // come.
  EXPECT_EQ(session.Ask("a"), "unknow");
  EXPECT_EQ(session.Ask("a"), "1");
  EXPECT_TRUE(RepliesOwed().empty());
  EXPECT_TRUE(LinkInStep());
  EXPECT_EQ(session.Ask("stack"), "1 frame");
  close(fds[0]);
  close(fds[1]);
  std::vector<std::string> said = session.Said();
  ASSERT_EQ(said.size(), kMissed + 2u);
  EXPECT_EQ(said.back(), kBackInStep);
}

}  // namespace
