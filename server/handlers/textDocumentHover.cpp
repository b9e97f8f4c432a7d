#include "HoverPlainText.h"
#include "LSResponse.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

bool hover::m_plainText = false;

void hover::Run(JsonObject* message) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  if (!params) return;
  TextDocumentPositionParams position;
  position.Init(params);
  Hover card;
  if (g_WorkSpace.OnTextDocumentHover(position, card)) {
    // Cards are made as markdown; a client that reads none gets their text.
    if (m_plainText) HoverCard::ToPlainText(card);
    SendResult(message, card);
    return;
  }
  // Nothing found: this exact text, its members in this order.
  std::string text = "{\"jsonrpc\":\"2.0\",\"id\":" + RequestIdText(message) + ",\"result\":null}";
  LSResponse(text.c_str(), g_pServerOutput);
}

}  // namespace textDocument
