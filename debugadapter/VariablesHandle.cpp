/*
 * Looks up the children behind a variablesReference and answers with them as one array. A
 * reference that yields no children still gets a success response, with an empty array.
 */
#include "DapMessage.h"
#include "DebugSession.h"
#include "ValueHandles.h"

void VariablesHandle::Run(JsonObject* message) {
  static const char kCommand[] = "variables";
  int seq = RequestSeq(message);
  int reference = JsonIntMember(message->GetValue("arguments"), "variablesReference");
  std::vector<Variable> variables;
  g_DebugSession.GetVariables(reference, variables);
  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* list = response.m_pRoot->AddObject("body")->AddArray("variables");
  for (const Variable& variable : variables) variable.To(list->PushObject());
  SendDapMessage(response);
}
