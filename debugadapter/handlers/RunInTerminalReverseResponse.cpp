#include "RunInTerminalReverseResponse.h"

#include <strings.h>

#include "DapEvents.h"
#include "DapMessage.h"
#include "DebugSession.h"

int TerminalProcessId(JsonObject* body) {
  // Editors name the shell they started the command in, or the process
  // itself; a number that is no positive integer names neither.
  for (const char* key : {"shellProcessId", "processId"}) {
    int pid = 0;
    if (JsonIsInt(body ? body->GetValue(key) : nullptr, pid) && pid > 0) return pid;
  }
  return 0;
}

namespace {

// What the editor's answer says of a refusal to run the interpreter: ""
// unless its "success" is false, or null (dap-mode writes its false so);
// else that the editor refused, followed by its "message" when it gives
// one.
std::string TerminalRefusal(JsonObject* answer) {
  JsonObject* success = answer->GetValue("success");
  bool refused = success && (success->m_type == JSON_NULL ||
                             (success->m_type == JSON_BOOL && !success->AsBool()));
  if (!refused) return "";
  std::string refusal = "the editor refused to run the interpreter in its terminal";
  std::string why;
  if (JsonText(answer->GetValue("message"), why) && !why.empty()) refusal += ": " + why;
  return refusal;
}

}  // namespace

void RunInTerminalReverseResponse::Run(JsonObject* message) {
  std::string type;
  JsonText(message->GetValue("type"), type);
  if (strcasecmp(type.c_str(), "response") != 0) {
    // Only the editor's answer finishes a launch; asking the adapter to run
    // something in a terminal is not a request it serves.
    SendDapErrorResponse(RequestSeq(message), kCommand,
                         "runInTerminal is a request of the adapter to the editor");
    return;
  }
  DebugSession& session = g_DebugSession;
  // A refusal is waited out like success (the interpreter may run all the
  // same); when none connects, it is the likely cause.
  int connected = session.FinishTerminalStart(TerminalProcessId(message->GetValue("body")),
                                              TerminalRefusal(message));
  // An answer nobody asked for starts nothing.
  if (connected < 0) return;
  if (connected != 1) {
    // "launch" has been answered already: the failure (no connection, or a
    // failed handshake, whose connection is closed again) and its cause
    // reach the editor's console instead, and the session ends there.
    OutputEvent failure;
    failure.category = "stderr";
    failure.output = session.StartFailure(connected) + "\n";
    failure.Send();
    TerminatedEvent().Send();
    return;
  }
  InitializedEvent().Send();
}
