/*
 * Passes the expression and frame id to the session and answers with the text and reference it
 * filled in. Without arguments, the expression is empty and the frame id 0.
 */
#include "EvaluateHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"
#include "SessionEndingAnswer.h"

void EvaluateHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  std::string expression;
  int frameId = 0;
  JsonObject* arguments = message->GetValue("arguments");
  if (arguments) {
    JsonText(arguments->GetValue("expression"), expression);
    frameId = JsonIntMember(arguments, "frameId");
  }
  EvaluateResult result;
  g_DebugSession.EvaluateExpression(expression, frameId, result);
  // Asked after the query, since the session may begin to end while it runs.
  if (AnsweredAsSessionEnding(seq, kCommand)) return;
  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* body = response.m_pRoot->AddObject("body");
  body->AddString("result", result.result);
  body->AddInt("variablesReference", result.variablesReference);
  SendDapMessage(response);
}
