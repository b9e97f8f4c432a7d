// The one message the server sends unasked: a document's diagnostics.
#pragma once

#include <string>
#include <vector>

#include "OVLanguageServer.h"
#include "ProtocolDef.h"

namespace textDocument {

class publishDiagnostics : public INotification {
 public:
  std::string uri;  // as the client sent it
  std::vector<Diagnostic> diagnostics;

  // The notification: no "id"; "diagnostics" always present.
  JsonRoot ToJson() const;
  // Its text, as Json::CreateString of ToJson() gives it, written without
  // the tree; what Send sends.
  std::string ToText() const;
  void Send() override;
};

}  // namespace textDocument
