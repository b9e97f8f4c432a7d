#include "PublishDiagnostics.h"

#include "Json.h"
#include "LSResponse.h"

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

// The text of the notification written straight out, without the tree of
// ToJson and its thousands of small objects: a document with many errors
// gets one diagnostic per error on every change.
std::string publishDiagnostics::ToText() const {
  std::string out = "{\"params\":{\"uri\":";
  Json::WriteString(out, uri);
  out += ",\"diagnostics\":";
  AppendJsonList(out, diagnostics);
  out += "},\"method\":\"textDocument/publishDiagnostics\",\"jsonrpc\":\"2.0\"}";
  return out;
}

void publishDiagnostics::Send() {
  const std::string text = ToText();
  LSResponse(text.c_str(), g_pServerOutput);
}

}  // namespace textDocument
