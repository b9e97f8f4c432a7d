/*
 * Hands the session's StepOut to the shared step routine, which answers.
 */
#include "StepOutHandle.h"

#include "StepRequest.h"

void StepOutHandle::Run(JsonObject* message) {
  RunStepRequest(message, "stepOut", &DebugSession::StepOut);
}
