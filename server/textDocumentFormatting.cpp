#include <string>
#include <vector>

#include "Json.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

void formatting::Run(JsonObject* message) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  JsonObject* document = params ? params->GetValue("textDocument") : nullptr;
  std::string uri;
  if (!document || !JsonText(document->GetValue("uri"), uri)) return;
  std::vector<TextEdit> edits;
  g_WorkSpace.OnTextDocumentFormatting(uri, edits);
  JsonRoot response = NewResponse(message);
  JsonObject* result = response.m_pRoot->AddArray("result");
  for (const TextEdit& edit : edits) edit.To(result->PushObject());
  SendMessage(response);
}

}  // namespace textDocument
