#include "PublishDiagnostics.h"

#include <utility>

#include "Json.h"

namespace textDocument {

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

void Publish(FoundDiagnostics found) {
  for (UriDiagnostics& each : found) publishDiagnostics(std::move(each)).Send();
}

}  // namespace textDocument
