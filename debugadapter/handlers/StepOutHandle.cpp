/*
 * Leaves the work to RunStepRequest, with the session's StepOut as the step.
 */
#include "StepOutHandle.h"

#include "StepRequest.h"

void StepOutHandle::Run(JsonObject* message) {
  RunStepRequest(message, kCommand, &DebugSession::StepOut);
}
