#include "ShutdownHandle.h"

void ShutdownHandle::Run(JsonObject* message) {
  // The server goes on serving until "exit".
  g_ShutdownReceived = true;
  SendNullResult(message);
}

void ExitHandle::Run(JsonObject* message) {
  // A client that exits without shutting down first is told so by the
  // status.
  g_ExitStatus = g_ShutdownReceived ? 0 : 1;
}
