#include "textDocumentHandle.h"

#include <vector>

#include "Json.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"

namespace textDocument {

namespace {

// "params"."textDocument" with its "uri" (a string) and "version" (any
// value, read as an integer); null when one of them is missing.
JsonObject* ReadDocument(JsonObject* message, std::string& uri, int& version) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  JsonObject* document = params ? params->GetValue("textDocument") : nullptr;
  if (!document || !JsonText(document->GetValue("uri"), uri)) return nullptr;
  JsonObject* v = document->GetValue("version");
  if (!v) return nullptr;
  version = v->AsInt();
  return params;
}

}  // namespace

void didOpen::Run(JsonObject* message) {
  std::string uri;
  int version = 0;
  JsonObject* params = ReadDocument(message, uri, version);
  if (!params) return;
  std::string text;
  if (!JsonText(params->GetValue("textDocument")->GetValue("text"), text)) return;
  g_WorkSpace.OnTextDocumentDidOpen(uri, version, text);
}

void didChange::Run(JsonObject* message) {
  std::string uri;
  int version = 0;
  JsonObject* params = ReadDocument(message, uri, version);
  if (!params) return;
  JsonObject* list = params->GetValue("contentChanges");
  std::vector<TextDocumentContentChangeEvent> changes;
  int n = list ? list->Size() : 0;
  for (int i = 0; i < n; ++i) {
    JsonObject* element = list->GetArrayValue((unsigned)i);
    if (!element) continue;
    TextDocumentContentChangeEvent change;
    change.Init(element);
    changes.push_back(change);
  }
  if (changes.empty()) return;
  g_WorkSpace.OnTextDocumentDidChange(uri, version, changes);
}

}  // namespace textDocument
