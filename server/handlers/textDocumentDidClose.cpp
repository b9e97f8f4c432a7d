/*
 * Passes the closed document's URI to the workspace and publishes the diagnostics it returns,
 * before any answer goes out.
 */
#include <string>

#include "Json.h"
#include "OVWorkSpace.h"
#include "PublishDiagnostics.h"
#include "textDocumentHandle.h"

namespace textDocument {

void didClose::Run(JsonObject* message) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  JsonObject* document = params ? params->GetValue("textDocument") : nullptr;
  std::string uri;
  // A close without a "version" is accepted here; ReadVersionedDocument would refuse it.
  if (!document || !JsonText(document->GetValue("uri"), uri)) return;
  Publish(g_WorkSpace.OnTextDocumentDidClose(uri));
  AnswerWhenSentWithId(message);
}

}  // namespace textDocument
