#include "PublishDiagnostics.h"

#include "Json.h"

namespace textDocument {

JsonRoot publishDiagnostics::ToJson() const {
  JsonRoot root = Json::CreteEmptyJson();
  JsonObject* message = root.m_pRoot;
  message->AddString("jsonrpc", "2.0");
  message->AddString("method", "textDocument/publishDiagnostics");
  JsonObject* params = message->AddObject("params");
  params->AddString("uri", uri);
  JsonObject* list = params->AddArray("diagnostics");
  for (const Diagnostic& d : diagnostics) d.To(list->PushObject());
  return root;
}

void publishDiagnostics::Send() {
  JsonRoot root = ToJson();
  SendMessage(root);
}

}  // namespace textDocument
