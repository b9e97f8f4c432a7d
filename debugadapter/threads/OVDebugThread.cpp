#include "OVDebugThread.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ConfigurationDoneHandle.h"
#include "ContinueHandle.h"
#include "DapMessage.h"
#include "DebugSession.h"
#include "DisconnectHandle.h"
#include "DroppedMessage.h"
#include "EndSignals.h"
#include "EvaluateHandle.h"
#include "InitializeHandle.h"
#include "LaunchHandle.h"
#include "MsgBuffer.h"
#include "NextHandle.h"
#include "RequestHead.h"
#include "RunInTerminalReverseResponse.h"
#include "ScopesHandle.h"
#include "SessionEnd.h"
#include "SetBreakpointsHandle.h"
#include "SetExceptionBreakpointsHandle.h"
#include "StackTraceHandle.h"
#include "StepInHandle.h"
#include "StepOutHandle.h"
#include "ThreadsHandle.h"
#include "VariablesHandle.h"

OVDebugThread* g_pDebugThread = nullptr;

namespace {

void EndProcessNow(int status) {
  fflush(stdout);
  fflush(stderr);
  _exit(status);
}

// A message whose JSON ends inside a value, `cut` being the value the end
// cut short (or null): a request is answered with an error response,
// carrying its "seq" and "command" where the end did not cut them; anything
// else is dropped and said.
void RefuseCutMessage(JsonObject* message, JsonObject* cut) {
  RequestHead head;
  if (!RequestHeadOf(message, cut, head)) {
    ReportCutShort(stderr, "ovdebug", nullptr);
    return;
  }
  SendDapErrorResponse(head.seq, head.command, "the request's JSON is cut short: not acted on");
}

// The answer to a request that memory could not hold, or could not carry
// out: under its command, or, when memory is too short to echo that, under
// an empty one; what memory does not allow even for this is left
// unanswered.
void RefuseUnheld(int seq, const char* command) {
  for (const char* echoed : {command, ""}) {
    try {
      SendDapErrorResponse(seq, echoed, "no memory to hold the request");
      return;
    } catch (const std::bad_alloc&) {
    }
  }
}

// What is wrong with a request's "command" (`value`), read as `name`; null
// when it names a command.
const char* CommandFault(JsonObject* value, bool named, const std::string& name) {
  if (!value) return "the request has no \"command\"";
  if (!named) return "the request's \"command\" is not a string";
  if (name.empty()) return "the request's \"command\" is empty";
  return nullptr;
}

// Enters one handler, under the command its class answers.
template <class Handler>
void Enter(std::map<std::string, IHandle*>& table) {
  static Handler handler;
  table[Handler::kCommand] = &handler;
}

}  // namespace

void (*OVDebugThread::s_pEndProcess)(int status) = EndProcessNow;

OVDebugThread::OVDebugThread() {}

OVDebugThread::~OVDebugThread() { m_handleMap.clear(); }

void OVDebugThread::InitHandleMap() {
  // Each command's handler is entered here under the command its class
  // names (kCommand); a handler object holds no data and lives as long as
  // the process. Each is declared and defined in the files of its class
  // name. Once the interpreter runs, only "stackTrace", "evaluate" and
  // "variables" wait for it; the others send their command before the
  // answer is written, and its effect (a stop) arrives later as a "stopped"
  // event. "launch" and the terminal's answer wait for the connection.
  Enter<dap::InitializeHandle>(m_handleMap);
  Enter<DisconnectHandle>(m_handleMap);
  Enter<LaunchHandle>(m_handleMap);
  Enter<SetBreakpointsHandle>(m_handleMap);
  Enter<SetExceptionBreakpointsHandle>(m_handleMap);
  Enter<ConfigurationDoneHandle>(m_handleMap);
  Enter<ThreadsHandle>(m_handleMap);
  Enter<StackTraceHandle>(m_handleMap);
  Enter<ContinueHandle>(m_handleMap);
  Enter<NextHandle>(m_handleMap);
  Enter<StepInHandle>(m_handleMap);
  Enter<StepOutHandle>(m_handleMap);
  Enter<ScopesHandle>(m_handleMap);
  Enter<RunInTerminalReverseResponse>(m_handleMap);
  Enter<EvaluateHandle>(m_handleMap);
  Enter<VariablesHandle>(m_handleMap);
}

void OVDebugThread::OnStart() {
  InitHandleMap();
  // A signal that came before this is seen at the first turn.
  SetEndSignalWake(WakeDescriptor());
}

void OVDebugThread::OnEnd() { SetEndSignalWake(-1); }

void OVDebugThread::OnMsg(MsgBuffer* msg) {
  const int kind = msg->ReadInt32();
  switch (kind) {
    case kMsgRequest:
    case kMsgEndRequest:
    case kMsgUnheld: {
      if (kind == kMsgUnheld) {
        int seq = msg->ReadInt32();
        RefuseUnheld(seq, msg->ReadString());
      } else if (auto* text = static_cast<char*>(msg->ReadPointer())) {
        DispatchText(text);
        free(text);
      }
      if (kind == kMsgEndRequest) QueuedEndHandled();
      if (g_DebugSession.SessionOver()) {
        delete msg;
        EndSession();
        return;
      }
      break;
    }
    case kMsgEndOfInput:
      delete msg;
      QueuedEndHandled();
      EndOfInput();
      return;
    default:
      break;
  }
  delete msg;
}

void OVDebugThread::OnWake() {
  if (int signal = ReceivedEndSignal()) {
    // The requests queued before the signal are answered first: the
    // queries among them at once, as failed, since the session is ending.
    HandleQueued();
    EndOnSignal(signal);
    return;
  }
  g_DebugSession.Poll();
  if (g_DebugSession.SessionOver()) EndSession();
}

int OVDebugThread::WatchedDescriptors(struct pollfd* fds, int room) {
  return g_DebugSession.WatchedDescriptors(fds, room);
}

long long OVDebugThread::WakeDeadline() { return g_DebugSession.WakeDeadline(); }

void OVDebugThread::DispatchText(const char* text) {
  const unsigned long answered = ResponsesSent();
  try {
    Dispatch(text);
  } catch (const std::bad_alloc&) {
    // No memory for the message's tree, or for what its handler made of
    // it: what was built is freed by now. Said, and the request answered
    // unless its handler answered it before it ran short.
    ReportUnheld(stderr, "ovdebug", (int)strlen(text));
    RequestHead head;
    if (ResponsesSent() == answered && ReadRequestHead(text, head))
      RefuseUnheld(head.seq, head.command.c_str());
  }
}

void OVDebugThread::Dispatch(const char* text) {
  JsonEnding ending;
  JsonRoot root = Json::CreateJson(text, ending);
  JsonObject* message = root.m_pRoot;
  if (!message) return;
  if (!ending.whole) {
    RefuseCutMessage(message, ending.cut);
    return;
  }
  JsonObject* type = message->GetValue("type");
  bool isRequest = IsMessageType(type, "request");
  if (!isRequest && !IsMessageType(type, "response")) return;
  JsonObject* value = message->GetValue("command");
  std::string command;
  bool named = JsonText(value, command);
  if (const char* fault = CommandFault(value, named, command)) {
    // A request is answered even when it names no command to run.
    if (isRequest) SendDapErrorResponse(RequestSeq(message), command, fault);
    return;
  }
  auto entry = m_handleMap.find(command);
  if (entry != m_handleMap.end()) {
    entry->second->Run(message);
  } else if (isRequest) {
    // Every request is answered, also one that nothing here handles.
    SendDapErrorResponse(RequestSeq(message), command, "unknown command: " + command);
  }
}

void OVDebugThread::EndOfInput() { EndSession(); }

void OVDebugThread::EndSession() {
  // The interpreter started here does not outlive the session.
  g_DebugSession.EndInterpreter();
  fflush(g_pAdapterOutput);
  s_pEndProcess(0);
}

void OVDebugThread::EndOnSignal(int signal) {
  g_DebugSession.EndStartedInterpreter();
  fflush(g_pAdapterOutput);
  s_pEndProcess(128 + signal);
}
