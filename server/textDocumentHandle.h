// The two notifications that hand a document's text to the workspace.  No
// answer; a notification missing what it needs is dropped.
#pragma once

#include <string>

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

// "textDocument/completion": the list the workspace makes for the text left
// of the cursor, each item a snippet with its sort text; when nothing is
// found, {"isIncomplete": true, "items": []}.
class completion : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// The sort text of the item at `index` of an answered list: "00" to "99",
// then texts of digits that sort after "99" and after each other, so that a
// client ordering by sort text keeps the list's order.
std::string GetStorString(int index);

// "completionItem/resolve": the item comes back as it was sent.
class resolve : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

}  // namespace textDocument
