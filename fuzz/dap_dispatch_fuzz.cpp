// The adapter's dispatcher on arbitrary messages, one per line, with no
// interpreter: processes are started by a stub that starts nothing, and
// every connection closes as soon as it is made. Nothing crashes or waits,
// everything written is framed JSON, and every request (a "type" of
// "request" in any letter case, a string "command") is answered exactly
// once, with its own "seq" and command; every message is valid UTF-8.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ConvertString.h"
#include "DapMessage.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "FakeClock.h"
#include "Frame.h"
#include "Json.h"
#include "OVDebugThread.h"
#include "OutputCapture.h"
#include "StubClient.h"
#include "WrittenText.h"

namespace {

// The message being handled and what it wrote, for the report of a failed
// check.
std::string g_message;
std::string g_written;

// Reports the line of a broken expectation, then aborts.
#define Check(condition) CheckAt(condition, __LINE__)
void CheckAt(bool condition, int line) {
  if (condition) return;
  fprintf(stderr, "dap_dispatch_fuzz: check at line %d failed for %s; written: %s\n", line,
          g_message.c_str(), g_written.c_str());
  abort();
}

// Starts, signals and reaps nothing, and takes every script for a file.
class NoProcessHost : public IProcessHost {
 public:
  int Start(const char*, const std::vector<std::string>&, Platform::StartupInfo*) override {
    return 4242;
  }
  bool Kill(int) override { return true; }
  bool Reap(int, bool, int* status) override {
    if (status) *status = 0;
    return true;
  }
  bool ReapEnded(int, int* status) override {
    *status = 0;
    return true;
  }
  std::string ScriptProblem(const std::string&) override { return ""; }
};

NoProcessHost g_host;
// Nothing sleeps: the pauses of a launch pass on this clock at once.
FakeClock g_clock;
// A connection that the interpreter closes during the handshake: it is made
// and lost at once, so nothing is ever connected.
StubClient g_client;
int g_ends = 0;

IDebugClient* GetClosingClient(IDebug*) { return &g_client; }

void RecordEnd(int) { ++g_ends; }

// The session as the process starts it, with the stubs in place.
void ResetSession() {
  ClearStopState();
  g_DebugSession.SetDebugPort(0);
  g_DebugSession.SetProgram("");
  g_DebugSession.SetInstallPath("/opt/ov/");
  RestartSeq();
  g_DebugSession.SetLinesStartAt1(true);
  g_DebugSession.SetColumnsStartAt1(true);
  g_DebugSession.SetPathFormatUri(false);
  g_DebugSession.SetRunInTerminal(false);
  SetConfigurationOpen(false);
  ForgetBreakpoints();
  RestartFrameIds();
  ForgetReceivedFrames();
  NoStopYet();
  UseClient(nullptr);
  g_DebugSession.OnNotReady();
  NoInterpreter();
  NoConnectionEnded();
  OweNoReplies();
  SessionProcess().SetHost(&g_host);
  g_client = StubClient();
  g_client.lostInHandshake = true;
  UseClientSource(GetClosingClient);
}

// Whether `value` is a string equal to `word` in any letter case, whole.
bool IsWord(JsonObject* value, const char* word) {
  std::string text;
  return JsonText(value, text) && text.size() == strlen(word) &&
         strcasecmp(text.c_str(), word) == 0;
}

// Checks that `written` is whole frames of JSON objects; counts the
// responses, and those that answer `seq` with `command`.
void CheckWritten(const std::string& written, int seq, const std::string& command, int* responses,
                  int* answers) {
  std::vector<std::string> bodies;
  Check(FrameBodies(written, bodies));
  for (const std::string& text : bodies) {
    Check(isLegalUTF8String(text.c_str(), (int)text.size()));
    JsonRoot message = Json::CreateJson(text.c_str());
    Check(message.m_pRoot && message.m_pRoot->m_type == JSON_MAP);
    if (IsWord(message.m_pRoot->GetValue("type"), "response")) {
      ++*responses;
      std::string answered;
      JsonText(message.m_pRoot->GetValue("command"), answered);
      // The command as it was received, ill-formed UTF-8 written as U+FFFD.
      if (JsonIntMember(message.m_pRoot, "request_seq") == seq && answered == WrittenText(command))
        ++*answers;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static OVDebugThread* worker = [] {
    auto* w = new OVDebugThread();
    w->InitHandleMap();
    return w;
  }();
  OVDebugThread::s_pEndProcess = RecordEnd;
  ResetSession();
  OutputCapture output(g_pAdapterOutput);

  std::string input((const char*)data, size);
  size_t start = 0;
  while (start <= input.size()) {
    size_t cut = input.find('\n', start);
    if (cut == std::string::npos) cut = input.size();
    std::string text = input.substr(start, cut - start);
    start = cut + 1;

    g_message = text;
    JsonEnding ending;
    JsonRoot parsed = Json::CreateJson(text.c_str(), ending);
    JsonObject* message = parsed.m_pRoot;
    std::string command;
    bool request, response;
    int seq = message ? RequestSeq(message) : 0;
    if (!message || ending.whole) {
      // Every request is answered, under its command when it names one.
      request = message && IsWord(message->GetValue("type"), "request");
      if (request) JsonText(message->GetValue("command"), command);
      response = message && IsWord(message->GetValue("type"), "response");
    } else {
      // Cut short: a request is refused with what the end left whole of
      // its seq and command; nothing else is answered.
      JsonObject* type = message->GetValue("type");
      request = type != ending.cut && IsWord(type, "request");
      response = false;
      if (message->GetValue("command") != ending.cut)
        JsonText(message->GetValue("command"), command);
      if (message->GetValue("seq") == ending.cut) seq = 0;
    }

    // As the worker handles one message, and then takes its turn.
    worker->DispatchText(text.c_str());
    if (g_DebugSession.SessionOver()) worker->EndSession();
    worker->OnWake();
    if (g_DebugSession.SessionOver()) worker->EndSession();

    int responses = 0, answers = 0;
    g_written = output.Take();
    CheckWritten(g_written, seq, command, &responses, &answers);
    if (request)
      Check(responses == 1 && answers == 1);
    else if (response)
      Check(responses <= 1);
    else
      Check(responses == 0);
    // Nothing is connected: nothing can be waited for.
    Check(RepliesOwed().empty() && LinkInStep());
  }
  ResetSession();
  return 0;
}
