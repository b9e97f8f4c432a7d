/*
 * Calls the session method it is given, then answers without awaiting the stop.
 */
#include "StepRequest.h"

void RunStepRequest(JsonObject* message, const char* command, void (DebugSession::*step)(int)) {
  int seq = RequestSeq(message);
  (g_DebugSession.*step)(JsonIntMember(message->GetValue("arguments"), "threadId"));
  SendResponse(seq, command);
}
