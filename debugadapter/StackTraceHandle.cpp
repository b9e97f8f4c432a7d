/*
 * Answers "stackTrace" with the frames the session gathers, copied into one JSON tree that is sent
 * once it is complete.
 */
#include "DapMessage.h"
#include "DebugSession.h"
#include "ExecutionHandles.h"

void StackTraceHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  // The whole stack is always answered: the paging arguments are handed on
  // and change nothing.
  JsonObject* arguments = message->GetValue("arguments");
  int threadId = JsonIntMember(arguments, "threadId");
  int startFrame = JsonIntMember(arguments, "startFrame");
  int levels = JsonIntMember(arguments, "levels");
  // If the session leaves both untouched, the editor still gets a success response, with an empty
  // array and a total of 0.
  std::vector<StackFrame> frames;
  int total = 0;
  g_DebugSession.GetStackTrace(threadId, startFrame, levels, frames, total);

  JsonRoot response = NewResponse(seq, "stackTrace");
  JsonObject* body = response.m_pRoot->AddObject("body");
  JsonObject* list = body->AddArray("stackFrames");
  for (const StackFrame& frame : frames) frame.To(list->PushObject());
  body->AddInt("totalFrames", total);
  SendDapMessage(response);
}
