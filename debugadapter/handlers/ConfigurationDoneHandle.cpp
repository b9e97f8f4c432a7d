/*
 * Has the session end its configuration first, then confirms the request.
 */
#include "ConfigurationDoneHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"

void ConfigurationDoneHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  g_DebugSession.ConfigurationDone();
  SendResponse(seq, kCommand);
}
