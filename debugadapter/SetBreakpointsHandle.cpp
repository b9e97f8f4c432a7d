#include "DapMessage.h"
#include "DebugSession.h"
#include "ExecutionHandles.h"
#include "OVDebugThread.h"

void SetBreakpointsHandle::Run(JsonObject* message) {
  static const char kCommand[] = "setBreakpoints";
  int seq = RequestSeq(message);
  JsonObject* arguments = message->GetValue("arguments");
  JsonObject* sourceValue = arguments ? arguments->GetValue("source") : nullptr;
  Source source;
  if (sourceValue) {
    JsonText(sourceValue->GetValue("name"), source.name);
    JsonText(sourceValue->GetValue("path"), source.path);
  }
  if (source.path.empty()) {
    OVDebugThread::SendErrorResponse(seq, kCommand,
                                     "setBreakpoints: property 'source' is empty or misformed");
    return;
  }
  // Only the line numbers count: conditions (in "breakpoints") are not
  // supported, and every line is taken as it is.
  std::vector<Breakpoint> breakpoints;
  JsonObject* lines = arguments->GetValue("lines");
  if (lines && lines->m_type == JSON_ARR) {
    for (int i = 0; i < lines->Size(); ++i) {
      Breakpoint breakpoint;
      breakpoint.verified = true;
      breakpoint.line = JsonInt(lines->GetArrayValue(i));
      breakpoints.push_back(breakpoint);
    }
  }
  DebugSession& session = g_DebugSession;
  session.m_sources[source.path] = source;
  session.m_breakpoints[source.path] = breakpoints;
  session.SetBreakpoints(source, breakpoints);

  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* list = response.m_pRoot->AddObject("body")->AddArray("breakpoints");
  for (const Breakpoint& breakpoint : breakpoints) breakpoint.To(list->PushObject());
  SendDapMessage(response);
}
