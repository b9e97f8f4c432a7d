// What the workspace found in the documents a notification of the client
// touched: the diagnostics of each URI, in the order the client is to be
// told them.  The workspace only finds them; the LSP layer writes them.
#pragma once

#include <string>
#include <vector>

#include "ProtocolDef.h"

struct UriDiagnostics {
  std::string uri;  // as the client sent it
  std::vector<Diagnostic> diagnostics;
};

using FoundDiagnostics = std::vector<UriDiagnostics>;
