#include "SetExceptionBreakpointsHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"

void SetExceptionBreakpointsHandle::Run(JsonObject* message) {
  // The filters are not read: the adapter announces none.
  int seq = RequestSeq(message);
  g_DebugSession.ConfigurationDone();
  SendResponse(seq, kCommand);
}
