/*
 * Answers a formatting request: reads the document's URI from the message, has the workspace
 * collect the edits, and writes them as one JSON-RPC response to the server output.
 */
#include <string>
#include <vector>

#include "Json.h"
#include "LSResponse.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

std::string formatting::Answer(JsonObject* message, const std::vector<TextEdit>& edits) {
  std::string out = "{\"result\":[";
  for (size_t i = 0; i < edits.size(); ++i) {
    if (i > 0) out += ',';
    AppendEditJson(out, edits[i]);
  }
  out += "],\"jsonrpc\":\"2.0\",\"id\":";
  out += RequestIdText(message);
  out += '}';
  return out;
}

void formatting::Run(JsonObject* message) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  JsonObject* document = params ? params->GetValue("textDocument") : nullptr;
  std::string uri;
  // Without a URI nothing is sent. Past this point a response goes out even when no edits were
  // collected, with "result":[].
  if (!document || !JsonText(document->GetValue("uri"), uri)) return;
  std::vector<TextEdit> edits;
  g_WorkSpace.OnTextDocumentFormatting(uri, edits);
  LSResponse(Answer(message, edits).c_str(), g_pServerOutput);
}

}  // namespace textDocument
