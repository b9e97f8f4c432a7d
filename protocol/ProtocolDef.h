#pragma once

// Records of the Language Server Protocol, named after the protocol's own
// types. Numbers are 32-bit signed, texts are UTF-8 bytes as received. A
// record made without reading anything has zero numbers, empty texts, false
// flags and empty lists.

#include <cstddef>
#include <string>
#include <vector>

class JsonObject;

// Readers (`Init`) take the object the record was received as; a member that
// is absent leaves its field as it was.  Writers (`To`) add the record's
// members to an empty object made by the caller.  Only the directions the
// server uses exist.
//
// The records of answers that may hold thousands of them (an edit per line
// of a document, an item per member of hundreds of classes, a diagnostic per
// error) write themselves as text instead (`AppendJson`, appended to `out`):
// a JSON tree of them, several objects per record, costs more time and
// memory than finding them. The text is in the JSON writer's own form
// (compact, members in descending key order), as every other answer is.
// Position, Range and Location, parts of both kinds of answer, have both.

struct Position {
  int line = 0;
  int character = 0;

  void Init(JsonObject* object);
  void To(JsonObject* object) const;
  void AppendJson(std::string& out) const;
};

struct Range {
  Position start;
  Position end;

  void To(JsonObject* object) const;
  void AppendJson(std::string& out) const;
};

struct Location {
  std::string uri;
  Range range;

  void To(JsonObject* object) const;
  void AppendJson(std::string& out) const;
};

struct TextEdit {
  Range range;
  std::string newText;

  void AppendJson(std::string& out) const;
};

struct DiagnosticRelatedInformation {
  Location location;
  std::string message;

  void AppendJson(std::string& out) const;
};

// Written without a code; "source", "message" and "relatedInformation" only
// when not empty, "severity" only when set.
struct Diagnostic {
  // The protocol's severity; none leaves it to the client.
  enum Severity { kNone = 0, kError = 1 };

  Range range;
  int severity = kNone;
  std::string source;
  std::string message;
  std::vector<DiagnosticRelatedInformation> relatedInformation;

  void AppendJson(std::string& out) const;
};

struct TextDocumentContentChangeEvent {
  bool hasRange = false;  // "range" given: the text replaces it, not the whole
  Range range;
  int rangeLength = 0;
  std::string text;
  bool hasText = false;  // "text" was a string; a change without one says nothing

  // Reads a change. Its text, the whole document under full
  // synchronisation, is moved out of `object` rather than copied.
  void Init(JsonObject* object);
};

// Read from a request's "params": "textDocument"."uri" and "position".
struct TextDocumentPositionParams {
  std::string uri;
  Position position;

  void Init(JsonObject* params);
};

struct MarkupContent {
  std::string kind;
  std::string value;

  void To(JsonObject* object) const;
};

struct Hover {
  MarkupContent contents;
  bool hasRange = false;  // "range" is written only when set
  Range range;

  void To(JsonObject* object) const;
};

// Written with every member; "textEdit" only when set, "additionalTextEdits"
// only when not empty.
struct CompletionItem {
  std::string label;
  std::string insertText;
  int kind = 0;  // the protocol's completion item kind (3, 6, 7, 9, 19, 21)
  std::string detail;
  std::string documentation;
  bool deprecated = false;
  // Set: the item replaces textEdit.range with textEdit.newText (which is
  // then insertText) instead of the word the client finds at the cursor.
  bool hasTextEdit = false;
  TextEdit textEdit;
  std::vector<TextEdit> additionalTextEdits;
  // Given by the answer that sends the item: its place in the list, and
  // whether insertText is a snippet (2) or plain text (1).
  std::string sortText;
  int insertTextFormat = 0;

  void AppendJson(std::string& out) const;
  // The most bytes AppendJson writes, its edits left out.
  size_t JsonRoom() const;
};

// "triggerKind" is read with AsInt, as completion has always read it: a kind
// written as a double (2.0) reads as the low bits of the double, 0.
struct CompletionContext {
  int triggerKind = 0;
  std::string triggerCharacter;

  void Init(JsonObject* object);
};

// Read from a completion request's "params": the document, the position
// and, when given, "context".
struct CompletionParams : TextDocumentPositionParams {
  CompletionContext context;

  void Init(JsonObject* params);
};

// Appends `records` as the text of a JSON array of them.
template <class Record>
void AppendJsonList(std::string& out, const std::vector<Record>& records) {
  out += '[';
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0) out += ',';
    records[i].AppendJson(out);
  }
  out += ']';
}
