#include "StackTraceHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"
#include "SessionEndingAnswer.h"

void StackTraceHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  // The whole stack is always answered: the paging arguments are handed on
  // and change nothing.
  JsonObject* arguments = message->GetValue("arguments");
  int threadId = JsonIntMember(arguments, "threadId");
  int startFrame = JsonIntMember(arguments, "startFrame");
  int levels = JsonIntMember(arguments, "levels");
  int firstId = 0;
  int total = 0;
  g_DebugSession.GetStackTrace(threadId, startFrame, levels, firstId, total);
  if (AnsweredAsSessionEnding(seq, kCommand)) return;

  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* body = response.m_pRoot->AddObject("body");
  body->AddArray("stackFrames");
  body->AddInt("totalFrames", total);
  // The frames are written straight from what was received, through one
  // record whose texts' room is reused.
  StackFrame frame;
  SendDapMessageWithList(response, "stackFrames", [&](DapListOut& out) {
    int level = 0;
    g_DebugSession.ReceivedStack().ForEach([&](const DebugFrameView& received) {
      g_DebugSession.FillStackFrame(frame, firstId + level, level, received);
      ++level;
      frame.AppendJson(out.Next());
    });
  });
}
