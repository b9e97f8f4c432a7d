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

// "textDocument/hover": the card of the name under the cursor, or a null
// result when nothing is found.
class hover : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// "textDocument/definition": the places where the name under the cursor is
// declared, an empty array when none is found.
class definition : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// Both leave a request without "params" unanswered (the request loop then
// answers Invalid params).

}  // namespace textDocument
