#include "DapMessage.h"
#include "DebugSession.h"
#include "ExecutionHandles.h"

void ConfigurationDoneHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  g_DebugSession.ConfigurationDone();
  SendResponse(seq, "configurationDone");
}
