// The one message the server sends unasked: a document's diagnostics.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "FoundDiagnostics.h"
#include "OVLanguageServer.h"
#include "ProtocolDef.h"

namespace textDocument {

class publishDiagnostics : public INotification {
 public:
  publishDiagnostics() = default;
  // The notification of what the workspace found under one URI.
  explicit publishDiagnostics(UriDiagnostics found)
      : uri(std::move(found.uri)), diagnostics(std::move(found.diagnostics)) {}

  std::string uri;  // as the client sent it
  std::vector<Diagnostic> diagnostics;

  // The notification's text, what Send sends: no "id"; "diagnostics"
  // always present.
  std::string ToText() const;
  void Send() override;
};

// Sends a notification for each URI the workspace found diagnostics of, in
// the order found.
void Publish(FoundDiagnostics found);

}  // namespace textDocument
