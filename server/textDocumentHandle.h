// The two notifications that hand a document's text to the workspace.  No
// answer; a notification missing what it needs is dropped.
#pragma once

#include "OVLanguageServer.h"

namespace textDocument {

class didOpen : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class didChange : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// "textDocument/formatting": the edits that re-print the whole document;
// an unknown document gets none. The formatting options are not read.
class formatting : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

}  // namespace textDocument
