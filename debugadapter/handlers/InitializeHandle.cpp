/*
 * Copies the editor's conventions for lines, columns, paths and the terminal into the shared
 * session, then answers with the capabilities. What the request leaves out keeps the session's
 * present setting. A missing install path or an unknown path format is answered with an error
 * instead, and no capabilities are sent.
 */
#include "InitializeHandle.h"

#include <strings.h>

#include "DapMessage.h"
#include "DebugSession.h"

void dap::InitializeHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  DebugSession& session = g_DebugSession;
  if (!session.HasInstallPath()) {
    SendDapErrorResponse(seq, kCommand,
                         WithCause("settings -> Extensions -> Orvane -> orvane is null",
                                   session.InstallPathError()));
    return;
  }
  JsonObject* arguments = message->GetValue("arguments");
  if (arguments) {
    JsonObject* lines = arguments->GetValue("linesStartAt1");
    if (lines) session.SetLinesStartAt1(lines->AsBool());
    JsonObject* columns = arguments->GetValue("columnsStartAt1");
    if (columns) session.SetColumnsStartAt1(columns->AsBool());
    std::string format;
    if (JsonText(arguments->GetValue("pathFormat"), format)) {
      // The size test catches a NUL inside the text, where strcasecmp would stop: "uri", a NUL and
      // "x" make 5 bytes, not 3, and are refused.
      if (strcasecmp(format.c_str(), "uri") == 0 && format.size() == 3) {
        session.SetPathFormatUri(true);
      } else if (strcasecmp(format.c_str(), "path") == 0 && format.size() == 4) {
        session.SetPathFormatUri(false);
      } else {
        SendDapErrorResponse(seq, kCommand,
                             "initialize: bad value '{" + format + "}' for pathFormat");
        return;
      }
    }
    JsonObject* terminal = arguments->GetValue("supportsRunInTerminalRequest");
    if (terminal) session.SetRunInTerminal(terminal->AsBool());
  }
  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* body = response.m_pRoot->AddObject("body");
  body->AddBool("supportsConditionalBreakpoints", true);
  body->AddBool("supportsEvaluateForHovers", true);
  // Left empty, in line with "setExceptionBreakpoints", which reads no filters.
  body->AddArray("exceptionBreakpointFilters");
  SendDapMessage(response);
}
