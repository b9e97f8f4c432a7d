#include "PublishDiagnostics.h"

#include "Json.h"
#include "LSResponse.h"
#include "textDocumentHandle.h"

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

namespace {

// The text of the notification written straight out, without the tree of
// ToJson and its thousands of small objects (textDocumentHandle.h): a
// document with many errors gets one diagnostic per error on every change.

void WriteRelated(std::string& out, const DiagnosticRelatedInformation& info) {
  out += "{\"message\":";
  Json::WriteString(out, info.message);
  out += ",\"location\":{\"uri\":";
  Json::WriteString(out, info.location.uri);
  out += ",\"range\":";
  AppendRangeJson(out, info.location.range);
  out += "}}";
}

void WriteDiagnostic(std::string& out, const Diagnostic& d) {
  out += '{';
  if (!d.source.empty()) {
    out += "\"source\":";
    Json::WriteString(out, d.source);
    out += ',';
  }
  if (!d.relatedInformation.empty()) {
    out += "\"relatedInformation\":[";
    for (size_t i = 0; i < d.relatedInformation.size(); ++i) {
      if (i) out += ',';
      WriteRelated(out, d.relatedInformation[i]);
    }
    out += "],";
  }
  out += "\"range\":";
  AppendRangeJson(out, d.range);
  if (!d.message.empty()) {
    out += ",\"message\":";
    Json::WriteString(out, d.message);
  }
  out += '}';
}

}  // namespace

std::string publishDiagnostics::ToText() const {
  std::string out = "{\"params\":{\"uri\":";
  Json::WriteString(out, uri);
  out += ",\"diagnostics\":[";
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    if (i) out += ',';
    WriteDiagnostic(out, diagnostics[i]);
  }
  out += "]},\"method\":\"textDocument/publishDiagnostics\",\"jsonrpc\":\"2.0\"}";
  return out;
}

void publishDiagnostics::Send() {
  const std::string text = ToText();
  LSResponse(text.c_str(), g_pServerOutput);
}

}  // namespace textDocument
