/*
 * Takes port and program into the session, starts the interpreter and turns the result into an
 * answer: 0 and 2 are failures, explained by the session's StartFailure, and any other value is a
 * success.
 */
#include "LaunchHandle.h"

#include "DapEvents.h"
#include "DapMessage.h"
#include "DebugSession.h"
#include "SessionEndingAnswer.h"

void LaunchHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  // An interpreter started now would only be ended again, after the
  // connection's and the handshake's deadlines.
  if (AnsweredAsSessionEnding(seq, kCommand)) return;
  DebugSession& session = g_DebugSession;
  JsonObject* arguments = message->GetValue("arguments");
  if (arguments) {
    JsonObject* port = arguments->GetValue("debugport");
    if (port) session.SetDebugPort(JsonInt(port));
    std::string program;
    if (!JsonText(arguments->GetValue("program"), program)) {
      SendDapErrorResponse(seq, kCommand, "launch.json: Missing property \"program\".");
      return;
    }
    session.SetProgram(program);
  }
  int result = session.StartInterpreter();
  switch (result) {
    case 0:
    case 2:
      SendDapErrorResponse(seq, kCommand, session.StartFailure(result));
      return;
    default:
      SendResponse(seq, kCommand);
      // Through the terminal, the interpreter has yet to connect; RunInTerminalReverseResponse
      // then sends this event once it has.
      if (!session.RunInTerminal()) InitializedEvent().Send();
      return;
  }
}
