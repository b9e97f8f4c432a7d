/*
 * Hands an opened document's text to the workspace and publishes the diagnostics it returns.
 */
#include <utility>

#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "PublishDiagnostics.h"
#include "textDocumentHandle.h"

namespace textDocument {

void didOpen::Run(JsonObject* message) {
  std::string uri;
  int version = 0;
  JsonObject* params = ReadVersionedDocument(message, uri, version);
  if (!params) return;
  std::string text;
  // "textDocument" needs no null check: ReadVersionedDocument returns params only after finding
  // it.
  if (!JsonTakeText(params->GetValue("textDocument")->GetValue("text"), text)) return;
  Publish(g_WorkSpace.OnTextDocumentDidOpen(uri, version, std::move(text)));
  AnswerWhenSentWithId(message);
}

}  // namespace textDocument
