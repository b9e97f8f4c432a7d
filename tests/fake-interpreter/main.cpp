// A stand-in for the Orvane interpreter, for the debug adapter's tests. It
// takes the interpreter's command line, listens on 127.0.0.1 at the debug
// port and serves one connection as the scenario beside the script says,
// logging what it receives. README.md describes the scenario and the log.
//
//   fake-interpreter -run -rootpath=DIR -code=FILE -debugport=PORT
//   fake-interpreter -encode SCENARIO DIR   (writes each value of the
//                                            scenario's "values" as a file)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "Clock.h"
#include "FakeLog.h"
#include "Payload.h"
#include "Scenario.h"
#include "Socket.h"
#include "WireEncoder.h"

namespace fake {
namespace {

// Message types of the protocol, as the fake knows them.
enum {
  HELLO = 1,
  READY = 2,
  ADD_BREAKPOINT = 3,
  CLEAR_BREAKPOINTS = 4,
  CONTINUE = 5,
  NEXT = 6,
  STEP_IN = 7,
  STEP_OUT = 8,
  EVALUATE = 9,
  GET_STACK = 10,
  MESSAGE_11 = 11,
  STOPPED = 12,
  NO_VALUE = 13,
  VALUE = 14,
  STACK = 15,
};

const char* TypeName(int type) {
  static const char* names[] = {
      "",        "HELLO",    "READY",    "ADD_BREAKPOINT", "CLEAR_BREAKPOINTS", "CONTINUE",
      "NEXT",    "STEP_IN",  "STEP_OUT", "EVALUATE",       "GET_STACK",         "MESSAGE_11",
      "STOPPED", "NO_VALUE", "VALUE",    "STACK"};
  return type >= 1 && type <= 15 ? names[type] : nullptr;
}

long Int(JsonObject* o, const char* key, long fallback) {
  JsonObject* v = o ? o->GetValue(key) : nullptr;
  return v && v->m_type == JSON_NUMBER ? (long)v->AsLong() : fallback;
}

// The longest the fake waits for anything before it gives up and exits.
constexpr int kIdleMs = 120000;

class Fake {
 public:
  Fake(Scenario& s, const std::string& script, Log& log) : m_s(s), m_script(script), m_log(log) {
    char* real = realpath(script.c_str(), nullptr);
    m_realScript = real ? real : script;
    free(real);
  }

  int Serve(int port);

 private:
  bool Send(int type, const std::string& payload, const char* what = nullptr);
  bool SendRaw(const std::string& bytes);
  // A frame fault in place of the frame `frame`; false: the fake is done.
  bool SendFaulty(const std::string& frame);
  bool Receive(int& type, std::string& payload);
  bool Handshake();
  bool OnMessage(int type, const std::string& payload);
  bool Reply(int type, const std::string& payload, const char* what);
  // Paced replies: sends those whose time has come; false: the fake is done.
  bool SendPaced();
  // Execution: runs from the current position to the next breakpoint or
  // the end; steps to where the scenario says.
  bool Run();
  bool Step(const char* kind);
  bool StopAt(size_t pos, const char* reason);
  void Execute(size_t pos);
  bool End(const char* reason);
  JsonObject* StopInfo();
  std::string StackPayload();
  static std::string RawStackPayload(JsonObject* raw);
  // The value the scenario gives `expr` at `level`; or, for an access path
  // of a linked list (its expression and ".next" `skip` times), the list's
  // value and `skip`. Null when there is none.
  JsonObject* FindValue(const std::string& expr, int level, long long& skip);
  JsonObject* FindGiven(const std::string& expr, int level);
  bool IsOurScript(const std::string& path);

  Scenario& m_s;
  std::string m_script, m_realScript;
  Log& m_log;
  int m_fd = -1;
  std::set<int> m_breakpoints;
  long m_pos = -1;  // index into the walk; -1 before the start
  bool m_stopped = false;
  bool m_started = false;
  int m_queries = 0;
  int m_stops = 0;
  bool m_done = false;
  // The last frame received came in pieces: its payload after its header.
  bool m_split = false;
  // A reply held back, sent ahead of the next one.
  bool m_holding = false;
  int m_heldType = 0;
  std::string m_heldPayload, m_heldWhat;
  // Paced replies waiting for their time, in the order of their queries,
  // and the time of the last one.
  struct Paced {
    long long at;
    int type;
    std::string payload, what;
  };
  std::deque<Paced> m_paced;
  long long m_lastPacedAt = 0;
};

bool Fake::SendRaw(const std::string& bytes) {
  if (m_s.fault.kind != FAULT_BYTE_AT_A_TIME)
    return SocketSendAll(m_fd, bytes.data(), bytes.size(), 10000);
  for (char c : bytes) {
    if (!SocketSendAll(m_fd, &c, 1, 10000)) return false;
    sched_yield();  // let the reader see each byte on its own
  }
  return true;
}

bool Fake::Send(int type, const std::string& payload, const char* what) {
  m_log.Event("send", TypeName(type), what);
  if (SendRaw(Frame(type, payload))) return true;
  return End("peer closed");
}

bool Fake::SendFaulty(const std::string& frame) {
  switch (m_s.fault.kind) {
    case FAULT_HUGE_LENGTH:
    case FAULT_NEGATIVE_LENGTH: {
      std::string bad;
      PutI32(bad, m_s.fault.kind == FAULT_HUGE_LENGTH ? 0x7fffffff : -1);
      bad += frame.substr(4);
      m_log.Event("fault", m_s.fault.kind == FAULT_HUGE_LENGTH ? "huge-length" : "negative-length");
      SendRaw(bad);
      return true;  // stays connected, as a peer that means it would
    }
    case FAULT_CLOSE_MID_FRAME:
      m_log.Event("fault", "close-mid-frame");
      SendRaw(frame.substr(0, 8 + (frame.size() - 8) / 2));
      return End("closed mid-frame");
    case FAULT_CUT_REPLY:
      // The first half of the frame's bytes (of its header, when it has no
      // payload), and never the rest; the link stays open.
      m_log.Event("fault", "cut-reply");
      return SendRaw(frame.substr(0, frame.size() / 2)) || End("peer closed");
    default:
      return SendRaw(frame) || End("peer closed");
  }
}

bool Fake::Receive(int& type, std::string& payload) {
  unsigned char header[8];
  size_t got = 0;
  auto fill = [&](void* into, size_t n) {
    got = 0;
    while (got < n) {
      long r = SocketRecv(m_fd, (char*)into + got, n - got, kIdleMs);
      if (r <= 0 && r != -2) return false;
      if (r == -2) return false;  // idle too long
      got += (size_t)r;
    }
    return true;
  };
  if (!fill(header, 8)) return false;
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= (uint32_t)header[i] << (8 * i);
  type = (int)(header[4] | header[5] << 8 | header[6] << 16 | (uint32_t)header[7] << 24);
  if (length > (64u << 20)) return false;
  // A frame sent whole has its payload here with its header; one sent in
  // two pieces may have it still on its way.
  int here = 0;
  m_split = length > 0 && (ioctl(m_fd, FIONREAD, &here) != 0 || (uint32_t)here < length);
  payload.assign(length, '\0');
  return length == 0 || fill(&payload[0], length);
}

bool Fake::Handshake() {
  if (m_s.fault.kind == FAULT_NO_HELLO) {
    m_log.Event("fault", "no-hello");
    int type;
    std::string payload;
    while (Receive(type, payload)) m_log.Received(type, TypeName(type), payload, m_split);
    return End("peer closed");
  }
  std::string text;
  PutText(text, m_s.ready);
  std::string ready = Frame(READY, text);
  if (m_s.fault.kind == FAULT_READY_BEFORE_HELLO) {
    m_log.Event("send", "READY", "before hello");
    if (!SendRaw(ready)) return End("peer closed");
  }
  std::string hello;
  PutText(hello, m_s.hello);
  m_log.Event("send", "HELLO");
  if (m_s.fault.atHello) {
    if (!SendFaulty(Frame(HELLO, hello))) return false;
    // What the adapter makes of it: the fake only listens on.
    int type;
    std::string payload;
    while (Receive(type, payload)) m_log.Received(type, TypeName(type), payload, m_split);
    return End("peer closed");
  }
  if (!SendRaw(Frame(HELLO, hello))) return End("peer closed");
  for (;;) {
    int type;
    std::string payload;
    if (!Receive(type, payload)) return End("peer closed");
    m_log.Received(type, TypeName(type), payload, m_split);
    if (type == HELLO) break;
  }
  m_log.Event("send", "READY");
  if (!SendRaw(ready)) return End("peer closed");
  return true;
}

int Fake::Serve(int port) {
  int listener = SocketListen("127.0.0.1", port, 1);
  if (listener < 0) {
    fprintf(stderr, "fake-interpreter: cannot listen on 127.0.0.1:%d\n", port);
    m_log.Event("exit", nullptr, "cannot listen");
    return 3;
  }
  m_log.Event("listen", nullptr, std::to_string(SocketLocalPort(listener)).c_str());
  m_fd = SocketAccept(listener, kIdleMs);
  SocketClose(listener);
  if (m_fd < 0) {
    m_log.Event("exit", nullptr, "no connection");
    return 4;
  }
  int one = 1;
  setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  m_log.Event("connected");
  if (!Handshake() || m_done) return m_s.exitCode;
  if (m_s.afterHandshake == "run") {
    if (!Run()) return m_s.exitCode;
  } else if (m_s.afterHandshake == "stop") {
    if (m_s.walk.empty()) return End("end of script"), m_s.exitCode;
    if (!StopAt(0, "entry")) return m_s.exitCode;
  }
  int type;
  std::string payload;
  while (!m_done && SendPaced()) {
    // A paced reply due before anything arrives goes out first.
    if (!m_paced.empty()) {
      long long wait = m_paced.front().at - g_pClock->NowMs();
      if (wait <= 0 || SocketWaitReadable(m_fd, (int)wait) == 0) continue;
    }
    if (!Receive(type, payload)) break;
    m_log.Received(type, TypeName(type), payload, m_split);
    if (!OnMessage(type, payload)) break;
  }
  if (!m_done) End("peer closed");
  return m_s.exitCode;
}

bool Fake::SendPaced() {
  while (!m_paced.empty() && m_paced.front().at <= g_pClock->NowMs()) {
    Paced reply = m_paced.front();
    m_paced.pop_front();
    if (!Send(reply.type, reply.payload, reply.what.c_str())) return false;
  }
  return true;
}

bool Fake::IsOurScript(const std::string& path) {
  if (path == m_script || path == m_realScript) return true;
  char* real = realpath(path.c_str(), nullptr);
  bool same = real && m_realScript == real;
  free(real);
  return same;
}

bool Fake::OnMessage(int type, const std::string& payload) {
  Payload p{payload};
  switch (type) {
    case ADD_BREAKPOINT: {
      std::string path = p.Text();
      int line = p.Int();
      if (IsOurScript(path)) m_breakpoints.insert(line);
      return true;
    }
    case CLEAR_BREAKPOINTS:
      if (payload.empty() || IsOurScript(p.Text())) m_breakpoints.clear();
      return true;
    case CONTINUE:
      return m_started && !m_stopped ? true : Run();
    case NEXT:
      return Step("next");
    case STEP_IN:
      return Step("stepIn");
    case STEP_OUT:
      return Step("stepOut");
    case GET_STACK:
      return Reply(STACK, StackPayload(), "stack");
    case EVALUATE: {
      std::string expr = p.Text();
      int level = p.Int();
      long long skip = 0;
      JsonObject* spec = m_stopped ? FindValue(expr, level, skip) : nullptr;
      if (!spec) return Reply(NO_VALUE, "", expr.c_str());
      std::string value, error;
      if (skip > 0 ? !EncodeLinked(spec, skip, value, error) : !EncodeValue(spec, value, error)) {
        fprintf(stderr, "fake-interpreter: value of %s: %s\n", expr.c_str(), error.c_str());
        return Reply(NO_VALUE, "", expr.c_str());
      }
      return Reply(VALUE, value, expr.c_str());
    }
    default:
      return true;  // HELLO again, MESSAGE_11 and unknown types: logged, nothing more
  }
}

bool Fake::Reply(int type, const std::string& payload, const char* what) {
  ++m_queries;
  if (m_holding) {
    // The reply held back goes ahead of this one, in the same write, so
    // that both arrive together. (The fault hit the query before: not this
    // one.)
    m_holding = false;
    m_log.Event("send", TypeName(m_heldType), m_heldWhat.c_str());
    m_log.Event("send", TypeName(type), what);
    return SendRaw(Frame(m_heldType, m_heldPayload) + Frame(type, payload)) || End("peer closed");
  }
  const Fault& f = m_s.fault;
  if (f.kind == FAULT_STOP_ANSWERING && !f.atHello && m_queries >= f.on) {
    m_log.Event("fault", "stop-answering", what);
    return true;
  }
  bool hit = !f.atHello && f.on == m_queries;
  if (f.kind == FAULT_PACED_REPLIES && !f.atHello) {
    // Each reply in its turn, some time after the one before; the one hit
    // longer still, the later ones behind it.
    if (hit) m_log.Event("fault", "paced-replies", what);
    m_lastPacedAt = std::max(m_lastPacedAt, g_pClock->NowMs()) + f.paceMs + (hit ? f.delayMs : 0);
    m_paced.push_back({m_lastPacedAt, type, payload, what ? what : ""});
    return true;
  }
  if (!hit) return Send(type, payload, what);
  switch (f.kind) {
    case FAULT_WITHHOLD_REPLY:
      m_log.Event("fault", "withhold-reply", what);
      return true;
    case FAULT_LATE_REPLY:
      m_log.Event("fault", "late-reply", what);
      usleep((useconds_t)f.delayMs * 1000);
      return Send(type, payload, what);
    case FAULT_HELD_REPLY:
    case FAULT_LATE_DUPLICATE: {
      // Held back until the next query's reply, and sent ahead of it; a
      // late duplicate is sent now as well.
      bool duplicate = f.kind == FAULT_LATE_DUPLICATE;
      m_log.Event("fault", duplicate ? "late-duplicate" : "held-reply", what);
      m_holding = true;
      m_heldType = type;
      m_heldPayload = payload;
      m_heldWhat = what ? what : "";
      return !duplicate || Send(type, payload, what);
    }
    case FAULT_DOUBLE_REPLY:
      // Both copies in one write, so that a reader that takes the reply the
      // moment it comes finds the copy with it, ahead of its next query: in
      // two writes, a copy sent late under load could take that query's
      // place, which the wire (without query ids) cannot tell apart.
      m_log.Event("fault", "double-reply", what);
      m_log.Event("send", TypeName(type), what);
      m_log.Event("send", TypeName(type), what);
      return SendRaw(Frame(type, payload) + Frame(type, payload)) || End("peer closed");
    case FAULT_OTHER_KIND_REPLY:
      // A stack for an evaluation, the value 0 for a stack query.
      m_log.Event("fault", "other-kind-reply", what);
      if (type == STACK) {
        std::string zero;
        PutI32(zero, 1);  // int
        PutI32(zero, 0);  // no contents flag
        PutI32(zero, 0);
        return Send(VALUE, zero, what);
      }
      return Send(STACK, StackPayload(), what);
    case FAULT_UNSOLICITED_REPLIES:
    case FAULT_STRAY_VALUES: {
      bool valuesOnly = f.kind == FAULT_STRAY_VALUES;
      m_log.Event("fault", valuesOnly ? "stray-values" : "unsolicited-replies", what);
      // Replies nobody asked for: the value 7, or of every kind in turn. The
      // stray values follow the reply in a write of their own; the replies of
      // every kind go right behind the reply, in the same write, so that a
      // reader that takes the reply the moment it comes finds them with it,
      // ahead of its next query.
      if (valuesOnly && !Send(type, payload, what)) return false;
      std::string value;
      PutI32(value, 1);
      PutI32(value, 0);
      PutI32(value, 7);
      const std::string kinds[] = {Frame(VALUE, value), Frame(NO_VALUE, ""),
                                   Frame(STACK, StackPayload())};
      std::string flood;
      for (int i = 0; i < f.count; ++i) flood += kinds[valuesOnly ? 0 : i % 3];
      if (valuesOnly) return SendRaw(flood) || End("peer closed");
      m_log.Event("send", TypeName(type), what);
      return SendRaw(Frame(type, payload) + flood) || End("peer closed");
    }
    case FAULT_UNKNOWN_FRAMES: {
      m_log.Event("fault", "unknown-frames", what);
      std::string flood;
      for (int i = 0; i < f.count; ++i) flood += Frame(99, "");
      if (!SendRaw(flood)) return End("peer closed");
      return Send(type, payload, what);
    }
    case FAULT_STOP_BEFORE_REPLY:
      m_log.Event("fault", "stop-before-reply", what);
      if (m_stopped && !StopAt((size_t)m_pos, "breakpoint")) return false;
      return Send(type, payload, what);
    case FAULT_HUGE_LENGTH:
    case FAULT_NEGATIVE_LENGTH:
    case FAULT_CLOSE_MID_FRAME:
    case FAULT_CUT_REPLY:
      m_log.Event("send", TypeName(type), what);
      return SendFaulty(Frame(type, payload));
    default:
      return Send(type, payload, what);
  }
}

void Fake::Execute(size_t pos) {
  if (!m_s.output || pos >= m_s.walk.size()) return;
  JsonObject* out = m_s.output->GetValue(std::to_string(m_s.walk[pos]).c_str());
  if (!out) return;
  if (JsonObject* t = out->GetValue("stdout")) {
    fputs(t->AsString() ? t->AsString() : "", stdout);
    fflush(stdout);
  }
  if (JsonObject* t = out->GetValue("stderr")) {
    fputs(t->AsString() ? t->AsString() : "", stderr);
    fflush(stderr);
  }
}

bool Fake::Run() {
  m_started = true;
  size_t from = 0;
  if (m_stopped) {
    Execute((size_t)m_pos);
    from = (size_t)m_pos + 1;
  }
  m_stopped = false;
  for (size_t p = from; p < m_s.walk.size(); ++p) {
    if (m_breakpoints.count(m_s.walk[p])) return StopAt(p, "breakpoint");
    Execute(p);
  }
  return End("end of script");
}

bool Fake::Step(const char* kind) {
  if (!m_stopped) return true;  // only a stopped script steps
  Execute((size_t)m_pos);
  size_t target = (size_t)m_pos + 1;
  JsonObject* rule =
      m_s.steps ? m_s.steps->GetValue(std::to_string(m_s.walk[m_pos]).c_str()) : nullptr;
  if (JsonObject* to = rule ? rule->GetValue(kind) : nullptr) {
    // The next position after this one that holds the line named.
    int line = (int)to->AsLong();
    while (target < m_s.walk.size() && m_s.walk[target] != line) Execute(target++);
  }
  if (target >= m_s.walk.size()) return End("end of script");
  return StopAt(target, "step");
}

JsonObject* Fake::StopInfo() {
  if (!m_s.stops || m_pos < 0) return nullptr;
  return m_s.stops->GetValue(std::to_string(m_s.walk[m_pos]).c_str());
}

bool Fake::StopAt(size_t pos, const char* reason) {
  m_pos = (long)pos;
  m_stopped = true;
  m_started = true;
  JsonObject* info = StopInfo();
  int thread = m_s.thread;
  if (info && info->GetValue("thread")) thread = (int)info->GetValue("thread")->AsLong();
  std::string payload;
  PutText(payload, reason);
  PutText(payload, m_script);
  PutI32(payload, m_s.walk[pos]);
  PutText(payload, "main");
  PutI32(payload, thread);
  std::string what = std::string(reason) + " line " + std::to_string(m_s.walk[pos]);
  ++m_stops;
  if (m_s.fault.kind == FAULT_REPEAT_STOP && m_s.fault.on == m_stops) {
    // The same stop, announced that many times, as one write.
    m_log.Event("fault", "repeat-stop", what.c_str());
    std::string flood;
    for (int i = 0; i < m_s.fault.count; ++i) flood += Frame(STOPPED, payload);
    return SendRaw(flood) || End("peer closed");
  }
  return Send(STOPPED, payload, what.c_str());
}

std::string Fake::StackPayload() {
  std::string out;
  if (!m_stopped) {
    PutI32(out, 0);
    return out;
  }
  JsonObject* info = StopInfo();
  JsonObject* raw = info && info->GetValue("rawStack") ? info->GetValue("rawStack")
                                                       : m_s.root.m_pRoot->GetValue("rawStack");
  if (raw) return RawStackPayload(raw);
  JsonObject* frames = info && info->GetValue("frames") ? info->GetValue("frames") : m_s.frames;
  std::string folder = m_script.substr(0, m_script.rfind('/') + 1);
  int n = frames ? frames->Size() : 1;
  PutI32(out, (int32_t)Int(info, "count", Int(m_s.root.m_pRoot, "count", n)));
  for (int i = 0; i < n; ++i) {
    JsonObject* f = frames ? frames->GetArrayValue(i) : nullptr;
    auto text = [&](const char* key, const std::string& fallback) {
      JsonObject* v = f ? f->GetValue(key) : nullptr;
      return v && v->AsString() ? std::string(v->AsString()) : fallback;
    };
    std::string path = text("path", m_script);
    if (!path.empty() && path[0] != '/') path = folder + path;
    JsonObject* line = f ? f->GetValue("line") : nullptr;
    PutText(out, text("source", path.substr(path.rfind('/') + 1)));
    PutText(out, text("func", "main"));
    PutI32(out, line ? (int32_t)line->AsLong() : (i == 0 ? m_s.walk[m_pos] : 0));
    PutText(out, path);
  }
  return out;
}

// The count, then the frame's bytes as often as asked: hostile and huge
// stacks without a scenario of that size.
std::string Fake::RawStackPayload(JsonObject* raw) {
  std::string frame;
  HexBytes(raw->GetValue("frame") ? raw->GetValue("frame")->AsString() : "", frame);
  JsonObject* repeat = raw->GetValue("repeat");
  long long n = repeat ? repeat->AsLong() : 1;
  if (n < 0) n = 0;
  JsonObject* count = raw->GetValue("count");
  std::string out;
  PutI32(out, count ? (int32_t)count->AsLong() : (int32_t)n);
  out.reserve(4 + frame.size() * (size_t)n);
  for (long long i = 0; i < n; ++i) out += frame;
  return out;
}

JsonObject* Fake::FindValue(const std::string& expr, int level, long long& skip) {
  skip = 0;
  if (JsonObject* v = FindGiven(expr, level)) return v;
  static const std::string kNext = ".next";
  std::string base = expr;
  while (base.size() > kNext.size() &&
         base.compare(base.size() - kNext.size(), kNext.size(), kNext) == 0) {
    base.resize(base.size() - kNext.size());
    ++skip;
  }
  JsonObject* list = skip > 0 ? FindGiven(base, level) : nullptr;
  // Past the null after the last node there is nothing.
  if (list && list->GetValue("linked") && skip <= Int(list, "linked", 0)) return list;
  skip = 0;
  return nullptr;
}

JsonObject* Fake::FindGiven(const std::string& expr, int level) {
  JsonObject* info = StopInfo();
  for (JsonObject* levels : {info ? info->GetValue("values") : nullptr, m_s.values}) {
    JsonObject* at = levels && level >= 0 ? levels->GetArrayValue((unsigned)level) : nullptr;
    if (JsonObject* v = at ? at->GetValue(expr.c_str()) : nullptr) return v;
  }
  return nullptr;
}

bool Fake::End(const char* reason) {
  if (m_done) return false;
  m_done = true;
  fflush(stdout);
  fflush(stderr);
  SocketClose(m_fd);
  m_fd = -1;
  m_log.Event("exit", nullptr, reason);
  return false;
}

std::string Arg(int argc, char** argv, const char* prefix) {
  size_t n = strlen(prefix);
  for (int i = 1; i < argc; ++i)
    if (strncmp(argv[i], prefix, n) == 0) {
      std::string v = argv[i] + n;
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  return "";
}

int CountLines(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return 0;
  int lines = 0, c, last = '\n';
  while ((c = fgetc(f)) != EOF) {
    if (c == '\n') ++lines;
    last = c;
  }
  fclose(f);
  return lines + (last != '\n');
}

// Writes each value of the scenario's "values" as a file of its own.
int Encode(const char* scenarioPath, const char* dir) {
  Scenario s;
  std::string error;
  if (!LoadScenario(scenarioPath, 0, scenarioPath, s, error) || !s.values) {
    fprintf(stderr, "fake-interpreter: %s\n", error.empty() ? "no values" : error.c_str());
    return 2;
  }
  int written = 0;
  for (int level = 0; level < s.values->Size(); ++level) {
    JsonObject* at = s.values->GetArrayValue(level);
    if (!at || at->m_type != JSON_MAP) continue;
    for (auto& kv : static_cast<JsonObjectMap*>(at)->m_map) {
      std::string bytes;
      if (!EncodeValue(kv.second, bytes, error)) {
        fprintf(stderr, "fake-interpreter: %s: %s\n", kv.first.c_str(), error.c_str());
        return 2;
      }
      std::string name;
      for (char c : kv.first) name += isalnum((unsigned char)c) ? c : '_';
      std::string path = std::string(dir) + "/fake-" + name + ".bin";
      FILE* f = fopen(path.c_str(), "wb");
      if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 2;
      fclose(f);
      ++written;
    }
  }
  printf("%d values written\n", written);
  return 0;
}

}  // namespace
}  // namespace fake

int main(int argc, char** argv) {
  using namespace fake;
  if (argc == 4 && strcmp(argv[1], "-encode") == 0) return Encode(argv[2], argv[3]);
  std::string root = Arg(argc, argv, "-rootpath=");
  std::string code = Arg(argc, argv, "-code=");
  std::string port = Arg(argc, argv, "-debugport=");
  if (code.empty() || port.empty()) {
    fprintf(stderr,
            "usage: fake-interpreter -run -rootpath=DIR -code=FILE -debugport=PORT\n"
            "       fake-interpreter -encode SCENARIO DIR\n");
    return 2;
  }
  std::string script = root.empty() || root.back() == '/' ? root + code : root + "/" + code;
  Scenario s;
  std::string error;
  bool loaded = LoadScenario(script + ".fake.json", CountLines(script), script, s, error);
  Log log(s.log);
  log.Start(argc, argv);
  if (!loaded) {
    fprintf(stderr, "fake-interpreter: %s\n", error.c_str());
    log.Event("exit", "bad scenario", error.c_str());
    return 2;
  }
  if (s.lingers) {
    for (int number : {SIGTERM, SIGHUP, SIGINT}) signal(number, SIG_IGN);
  }
  if (s.startDelayMs > 0) {
    log.Event("late-start", nullptr, std::to_string(s.startDelayMs).c_str());
    usleep((useconds_t)s.startDelayMs * 1000);
  }
  if (!s.startStdout.empty()) fputs(s.startStdout.c_str(), stdout), fflush(stdout);
  if (!s.startStderr.empty()) fputs(s.startStderr.c_str(), stderr), fflush(stderr);
  Fake fake(s, script, log);
  int status = fake.Serve(atoi(port.c_str()));
  if (s.lingers) {
    log.Event("linger");
    sleep(kIdleMs / 1000);
  }
  return status;
}
