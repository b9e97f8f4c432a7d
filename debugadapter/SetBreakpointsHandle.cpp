#include "SetBreakpointsHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"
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
  // Only the line numbers count: conditions are not supported, and every
  // line is taken as it is. Clients of the protocol's older form send
  // "lines"; the others send only "breakpoints", objects with a "line".
  std::vector<Breakpoint> breakpoints;
  JsonObject* lines = arguments->GetValue("lines");
  bool fromLines = lines != nullptr;
  if (!fromLines) lines = arguments->GetValue("breakpoints");
  if (lines && lines->m_type == JSON_ARR) {
    for (int i = 0; i < lines->Size(); ++i) {
      JsonObject* element = lines->GetArrayValue(i);
      Breakpoint breakpoint;
      breakpoint.verified = true;
      breakpoint.line = fromLines ? JsonInt(element) : JsonIntMember(element, "line");
      breakpoints.push_back(breakpoint);
    }
  }
  g_DebugSession.SetBreakpoints(source, breakpoints);

  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* list = response.m_pRoot->AddObject("body")->AddArray("breakpoints");
  for (const Breakpoint& breakpoint : breakpoints) breakpoint.To(list->PushObject());
  SendDapMessage(response);
}
