#include "DisconnectHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"

void DisconnectHandle::Run(JsonObject* message) {
  // The arguments ("terminateDebuggee" and the like) are not read: the
  // interpreter never outlives the session.
  int seq = RequestSeq(message);
  DebugSession& session = g_DebugSession;
  session.KillInterpreter();
  SendResponse(seq, kCommand);
  // The worker ends the adapter once the interpreter's connection has
  // closed.
  session.Disconnect();
}
