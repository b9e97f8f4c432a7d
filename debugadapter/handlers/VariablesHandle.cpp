#include "VariablesHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"
#include "SessionEndingAnswer.h"

void VariablesHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  int reference = JsonIntMember(message->GetValue("arguments"), "variablesReference");
  VariableRef ref;
  bool listed = g_DebugSession.FindVariables(reference, ref);
  if (AnsweredAsSessionEnding(seq, kCommand)) return;
  JsonRoot response = NewResponse(seq, kCommand);
  response.m_pRoot->AddObject("body")->AddArray("variables");
  // The children are written as they are listed, the first time only
  // measured: a long list never stands in memory whole.
  SendDapMessageWithList(response, "variables", [&](DapListOut& out) {
    if (listed)
      g_DebugSession.ListVariables(ref, out.Measuring(),
                                   [&out](const Variable& v) { v.AppendJson(out.Next()); });
  });
}
