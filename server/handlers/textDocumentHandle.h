// The handlers of the "textDocument/..." methods, named after them.  One
// file per method: textDocument<Method>.cpp holds the handler, and the
// workspace's logic for it lives in OVWorkSpace<Method>.cpp (or the file of
// its concern).  A request handler answers through the envelope of
// OVLanguageServer.h (SendResult, SendNullResult, SendError).
#pragma once

#include <string>
#include <vector>

#include "OVLanguageServer.h"
#include "ProtocolDef.h"

namespace textDocument {

// "params" of a document notification, with "params"."textDocument"."uri"
// (a string) and "version" (any value, read as an integer); null when one of
// them is missing.
JsonObject* ReadVersionedDocument(JsonObject* message, std::string& uri, int& version);

// A document notification sent with an "id" is a request to its sender,
// who waits for the answer: once the notification has been acted on, it is
// answered with a null result. Without an id nothing is sent.
void AnswerWhenSentWithId(JsonObject* message);

// The two notifications that hand a document's text to the workspace.  No
// answer but AnswerWhenSentWithId's; a notification missing what it needs
// is dropped.
class didOpen : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class didChange : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// "textDocument/didClose": the client's text of the document is dropped, and
// the file is read from disk again where something imports it; no answer
// but AnswerWhenSentWithId's.
class didClose : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// "textDocument/didSave": nothing is done (the documents are the texts the
// client sent, not the files saved); no answer but AnswerWhenSentWithId's.
class didSave : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// "textDocument/completion": the list the workspace makes for the text left
// of the cursor, each item with its sort text and its insert text as a
// snippet, or, for a client that declared no snippet support, as the plain
// text the snippet inserts; when nothing is found,
// {"isIncomplete": true, "items": []}.
class completion : public IHandle {
 public:
  void Run(JsonObject* message) override;
  // The text of the answer to `message` that carries a found list. Each item
  // gets its sort text and its insert text format, and for a client without
  // snippet support the plain text its snippet inserts, as it is written.
  static std::string Answer(JsonObject* message, std::vector<CompletionItem>& items, bool snippets);
};

// "textDocument/formatting": the edits that re-print the whole document;
// an unknown document gets none. The formatting options are not read.
class formatting : public IHandle {
 public:
  void Run(JsonObject* message) override;
  // The text of the answer to `message` that carries `edits`.
  static std::string Answer(JsonObject* message, const std::vector<TextEdit>& edits);
};

// The sort text of the item at `index` of an answered list: "00" to "99",
// then texts of digits that sort after "99" and after each other, so that a
// client ordering by sort text keeps the list's order.
std::string GetSortString(int index);

// "completionItem/resolve": the item comes back as it was sent.
class resolve : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// "textDocument/hover": the card of the name under the cursor, or a null
// result when nothing is found.  The workspace makes its cards as markdown.
class hover : public IHandle {
 public:
  void Run(JsonObject* message) override;
  // The client reads hover contents only as plain text ("initialize":
  // capabilities.textDocument.hover.contentFormat holds "plaintext" and not
  // "markdown"); it is sent the cards without markdown, others as markdown.
  static bool m_plainText;
};

// "textDocument/definition": the places where the name under the cursor is
// declared, an empty array when none is found.
class definition : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// Hover and definition leave a request without "params" unanswered (the
// request loop then answers Invalid params).

}  // namespace textDocument
