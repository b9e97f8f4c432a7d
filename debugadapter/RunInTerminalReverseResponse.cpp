#include <strings.h>

#include "Clock.h"
#include "DapEvents.h"
#include "DapMessage.h"
#include "DebugDeadlines.h"
#include "DebugSession.h"
#include "LaunchHandles.h"
#include "OVDebugThread.h"

void RunInTerminalReverseResponse::Run(JsonObject* message) {
  std::string type;
  JsonText(message->GetValue("type"), type);
  if (strcasecmp(type.c_str(), "response") != 0) {
    // Only the editor's answer finishes a launch; asking the adapter to run
    // something in a terminal is not a request it serves.
    OVDebugThread::SendErrorResponse(RequestSeq(message), "runInTerminal",
                                     "runInTerminal is a request of the adapter to the editor");
    return;
  }
  DebugSession& session = g_DebugSession;
  // An answer nobody asked for starts nothing.
  if (!session.m_terminalPending) return;
  session.m_terminalPending = false;
  int pid = JsonIntMember(message->GetValue("body"), "shellProcessId");
  // "success" false is treated like success: the interpreter may run all
  // the same.
  g_pClock->Sleep(kStartPauseMs);
  session.m_pid = pid > 0 ? pid : 0;
  session.m_pidIsChild = false;
  if (session.ConnectInterpreter() == 0) {
    // "launch" has been answered already: the failure and its cause reach
    // the editor's console instead, and the session ends there.
    OutputEvent failure;
    failure.category = "stderr";
    failure.output =
        WithCause("launch.json: Missing property \"debugport\".", session.m_launchError) + "\n";
    failure.Send();
    TerminatedEvent().Send();
    return;
  }
  InitializedEvent().Send();
}
