// The handlers of the "textDocument/..." methods, named after them.  One
// file per method: textDocument<Method>.cpp holds the handler, and the
// workspace's logic for it lives in OVWorkSpace<Method>.cpp (or the file of
// its concern).  A request handler answers through the envelope of
// OVLanguageServer.h (SendResult, SendNullResult, SendError).
#pragma once

#include <string>

#include "OVLanguageServer.h"

namespace textDocument {

// "params" of a document notification, with "params"."textDocument"."uri"
// (a string) and "version" (any value, read as an integer); null when one of
// them is missing.
JsonObject* ReadVersionedDocument(JsonObject* message, std::string& uri, int& version);

// The two notifications that hand a document's text to the workspace.  No
// answer; a notification missing what it needs is dropped.
class didOpen : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class didChange : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

}  // namespace textDocument
