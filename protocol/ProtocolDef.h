#pragma once

// Records of the Language Server Protocol, named after the protocol's own
// types. Numbers are 32-bit signed, texts are UTF-8 bytes as received. A
// record made without reading anything has zero numbers, empty texts, false
// flags and empty lists.

#include <string>
#include <vector>

class JsonObject;

// Readers (`Init`) take the object the record was received as; a member that
// is absent leaves its field as it was.  Writers (`To`) add the record's
// members to an empty object made by the caller.  Only the directions the
// server uses exist.

struct Position {
  int line = 0;
  int character = 0;

  void Init(JsonObject* object);
  void To(JsonObject* object) const;
};

struct Range {
  Position start;
  Position end;

  void To(JsonObject* object) const;
};

struct Location {
  std::string uri;
  Range range;

  void To(JsonObject* object) const;
};

struct TextEdit {
  Range range;
  std::string newText;

  void To(JsonObject* object) const;
};

struct DiagnosticRelatedInformation {
  Location location;
  std::string message;

  void To(JsonObject* object) const;
};

// Written without severity or code; "source", "message" and
// "relatedInformation" only when not empty.
struct Diagnostic {
  Range range;
  std::string source;
  std::string message;
  std::vector<DiagnosticRelatedInformation> relatedInformation;

  void To(JsonObject* object) const;
};

struct TextDocumentContentChangeEvent {
  bool hasRange = false;  // "range" given: the text replaces it, not the whole
  Range range;
  int rangeLength = 0;
  std::string text;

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

struct CompletionItem {
  std::string label;
  std::string insertText;
  int kind = 0;  // the protocol's completion item kind (3, 6, 7, 9, 19, 21)
  std::string detail;
  std::string documentation;
  bool deprecated = false;
  std::vector<TextEdit> additionalTextEdits;
};

struct CompletionContext {
  int triggerKind = 0;
  std::string triggerCharacter;
};
