#include "Json.h"
#include "textDocumentHandle.h"

namespace textDocument {

// Nothing more to tell about an item: it comes back as it was sent.
void resolve::Run(JsonObject* message) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  if (!params) return;  // answered as invalid params by the request loop
  JsonRoot response = NewResponse(message);
  response.m_pRoot->AddOtherJson("result", params);
  SendMessage(response);
}

}  // namespace textDocument
