// "next", "stepIn" and "stepOut": the interpreter steps the one thread it
// has stopped, so the thread id goes no further than the session.
#include "DapMessage.h"
#include "DebugSession.h"
#include "SetBreakpointsHandle.h"

namespace {

// The request's "threadId" (0 when missing) goes to `step`; the answer
// carries `command`, the request's own name.
void RunStepRequest(JsonObject* message, const char* command, void (DebugSession::*step)(int)) {
  int seq = RequestSeq(message);
  (g_DebugSession.*step)(JsonIntMember(message->GetValue("arguments"), "threadId"));
  SendResponse(seq, command);
}

}  // namespace

void NextHandle::Run(JsonObject* message) { RunStepRequest(message, "next", &DebugSession::Next); }

void StepInHandle::Run(JsonObject* message) {
  RunStepRequest(message, "stepIn", &DebugSession::StepIn);
}

void StepOutHandle::Run(JsonObject* message) {
  RunStepRequest(message, "stepOut", &DebugSession::StepOut);
}
