/*
 * Answers with an empty list at once, without asking the session.
 */
#include "ScopesHandle.h"

#include "DapMessage.h"

void ScopesHandle::Run(JsonObject* message) {
  JsonRoot response = NewResponse(RequestSeq(message), kCommand);
  response.m_pRoot->AddObject("body")->AddArray("scopes");
  SendDapMessage(response);
}
