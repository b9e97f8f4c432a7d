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

  // The notification's text, what Send sends: no "id"; "diagnostics"
  // always present.
  std::string ToText() const;
  void Send() override;
};

}  // namespace textDocument
