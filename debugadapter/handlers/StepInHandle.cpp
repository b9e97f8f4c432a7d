/*
 * Leaves the work to RunStepRequest, with the session's StepIn as the step.
 */
#include "StepInHandle.h"

#include "StepRequest.h"

void StepInHandle::Run(JsonObject* message) {
  RunStepRequest(message, kCommand, &DebugSession::StepIn);
}
