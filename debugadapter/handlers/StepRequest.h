// What "next", "stepIn" and "stepOut" share: the interpreter steps the one
// thread it has stopped, so the thread id goes no further than the session.
#pragma once

#include "DapMessage.h"
#include "DebugSession.h"

// The request's "threadId" (0 when missing) goes to `step`; the answer
// carries `command`, the request's own name.
void RunStepRequest(JsonObject* message, const char* command, void (DebugSession::*step)(int));
