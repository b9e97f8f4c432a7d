#include "PublishDiagnostics.h"

#include "Json.h"

namespace textDocument {

JsonRoot publishDiagnostics::ToJson() const {
  JsonRoot root = Json::CreteEmptyJson();
  JsonObject* message = root.m_pRoot;
  message->AddString("jsonrpc", "2.0");
  message->AddString("method", "textDocument/publishDiagnostics");
  JsonObject* params = message->AddObject("params");
  params->AddString("uri", uri);
  JsonObject* list = params->AddArray("diagnostics");
  for (const Diagnostic& d : diagnostics) d.To(list->PushObject());
  return root;
}

// Written straight out as text, without a tree of thousands of small
// objects: a document with many errors gets one diagnostic per error on
// every change.
std::string publishDiagnostics::ToText() const {
  return NotificationText("textDocument/publishDiagnostics", [this](std::string& out) {
    out += "{\"uri\":";
    Json::WriteString(out, uri);
    out += ",\"diagnostics\":";
    AppendJsonList(out, diagnostics);
    out += '}';
  });
}

void publishDiagnostics::Send() { SendText(ToText()); }

}  // namespace textDocument
