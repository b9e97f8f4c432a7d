/*
 * Steps shared by document notifications: reading the URI and version first, and answering last if
 * an id came along.
 */
#include "textDocumentHandle.h"

#include "Json.h"

namespace textDocument {

JsonObject* ReadVersionedDocument(JsonObject* message, std::string& uri, int& version) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  JsonObject* document = params ? params->GetValue("textDocument") : nullptr;
  if (!document || !JsonText(document->GetValue("uri"), uri)) return nullptr;
  JsonObject* v = document->GetValue("version");
  // By now uri is already filled, so callers must go by the returned pointer, not by uri.
  if (!v) return nullptr;
  version = v->AsInt();
  return params;
}

void AnswerWhenSentWithId(JsonObject* message) {
  if (message && message->GetValue("id")) SendNullResult(message);
}

}  // namespace textDocument
