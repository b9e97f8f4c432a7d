/*
 * Turns the request's position into a workspace lookup and sends the list that the lookup fills,
 * whether or not it found anything.
 */
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

void definition::Run(JsonObject* message) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  if (!params) return;
  TextDocumentPositionParams position;
  position.Init(params);
  std::vector<Location> locations;
  g_WorkSpace.OnTextDocumentDefinition(position, locations);
  SendResult(message, locations);
}

}  // namespace textDocument
