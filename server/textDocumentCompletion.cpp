#include <cstdio>
#include <string>

#include "Json.h"
#include "LSResponse.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

namespace {

// The completion item kinds' insert text format: a snippet.
const int kSnippet = 2;

// One item, its members in the order the tree's writer gives them.
void AppendItem(std::string& out, const CompletionItem& item, int index) {
  out += "{\"sortText\":";
  Json::WriteString(out, GetStorString(index));
  out += ",\"label\":";
  Json::WriteString(out, item.label);
  out += ",\"kind\":";
  out += std::to_string(item.kind);
  out += ",\"insertTextFormat\":";
  out += std::to_string(kSnippet);
  out += ",\"insertText\":";
  Json::WriteString(out, item.insertText);
  out += ",\"documentation\":";
  Json::WriteString(out, item.documentation);
  out += ",\"detail\":";
  Json::WriteString(out, item.detail);
  out += item.deprecated ? ",\"deprecated\":true" : ",\"deprecated\":false";
  if (!item.additionalTextEdits.empty()) {
    out += ",\"additionalTextEdits\":[";
    for (size_t i = 0; i < item.additionalTextEdits.size(); ++i) {
      if (i > 0) out += ',';
      AppendEditJson(out, item.additionalTextEdits[i]);
    }
    out += ']';
  }
  out += '}';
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
  if (g_WorkSpace.OnTextDocumentCompletion(uri, position, context, items)) {
    LSResponse(Answer(message, items).c_str(), g_pServerOutput);
    return;
  }
  // Nothing found: a client that reads "items" still finds an array.
  JsonRoot response = NewResponse(message);
  JsonObject* result = response.m_pRoot->AddObject("result");
  result->AddBool("isIncomplete", true);
  result->AddArray("items");
  SendMessage(response);
}

std::string completion::Answer(JsonObject* message, const std::vector<CompletionItem>& items) {
  std::string out = "{\"result\":[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    AppendItem(out, items[i], (int)i);
  }
  out += "],\"jsonrpc\":\"2.0\",\"id\":";
  out += RequestIdText(message);
  out += '}';
  return out;
}

}  // namespace textDocument
