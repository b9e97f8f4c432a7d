/*
 * Ends the configuration before answering; a repeated request still gets a success response.
 */
#include "DapMessage.h"
#include "DebugSession.h"
#include "SetBreakpointsHandle.h"

void ConfigurationDoneHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  g_DebugSession.ConfigurationDone();
  SendResponse(seq, "configurationDone");
}
