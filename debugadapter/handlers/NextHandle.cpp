/*
 * Leaves the work to RunStepRequest, with the session's Next as the step.
 */
#include "NextHandle.h"

#include "StepRequest.h"

void NextHandle::Run(JsonObject* message) {
  RunStepRequest(message, kCommand, &DebugSession::Next);
}
