#include <cstdio>

#include "Json.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

namespace {

// The completion item kinds' insert text format: a snippet.
const int kSnippet = 2;

void WriteItem(const CompletionItem& item, int index, JsonObject* object) {
  object->AddString("label", item.label);
  object->AddInt("kind", item.kind);
  object->AddString("detail", item.detail);
  object->AddString("documentation", item.documentation);
  object->AddBool("deprecated", item.deprecated);
  object->AddString("insertText", item.insertText);
  object->AddString("sortText", GetStorString(index));
  object->AddInt("insertTextFormat", kSnippet);
  if (item.additionalTextEdits.empty()) return;
  JsonObject* edits = object->AddArray("additionalTextEdits");
  for (const TextEdit& edit : item.additionalTextEdits) edit.To(edits->PushObject());
}

}  // namespace

std::string GetStorString(int index) {
  char text[32];
  if (index < 100) {
    snprintf(text, sizeof text, "%02d", index);
  } else {
    // After "99" (its prefix), all of one length, so that the client's
    // ordering by text keeps the server's order past the hundredth item.
    snprintf(text, sizeof text, "99%010d", index);
  }
  return text;
}

void completion::Run(JsonObject* message) {
  std::string uri;
  Position position;
  CompletionContext context;
  context.triggerKind = 1;  // a request without "context" counts as invoked
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  if (params) {
    JsonObject* document = params->GetValue("textDocument");
    if (document) JsonText(document->GetValue("uri"), uri);
    if (JsonObject* p = params->GetValue("position")) position.Init(p);
    if (JsonObject* c = params->GetValue("context")) {
      if (JsonObject* kind = c->GetValue("triggerKind")) context.triggerKind = kind->AsInt();
      JsonText(c->GetValue("triggerCharacter"), context.triggerCharacter);
    }
  }
  std::vector<CompletionItem> items;
  JsonRoot response = NewResponse(message);
  if (g_WorkSpace.OnTextDocumentCompletion(uri, position, context, items)) {
    JsonObject* result = response.m_pRoot->AddArray("result");
    for (size_t i = 0; i < items.size(); ++i) WriteItem(items[i], (int)i, result->PushObject());
  } else {
    // Nothing found: a client that reads "items" still finds an array.
    JsonObject* result = response.m_pRoot->AddObject("result");
    result->AddBool("isIncomplete", true);
    result->AddArray("items");
  }
  SendMessage(response);
}

}  // namespace textDocument
