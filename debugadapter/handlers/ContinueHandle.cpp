#include "ContinueHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"

void ContinueHandle::Run(JsonObject* message) {
  // There is one thread; the request's thread id changes nothing.
  int seq = RequestSeq(message);
  g_DebugSession.Continue();
  JsonRoot response = NewResponse(seq, kCommand);
  response.m_pRoot->AddObject("body")->AddBool("allThreadsContinued", true);
  SendDapMessage(response);
}
