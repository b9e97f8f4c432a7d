#pragma once

// Records of the Language Server Protocol, named after the protocol's own
// types. Numbers are 32-bit signed, texts are UTF-8 bytes as received. A
// record made without reading anything has zero numbers, empty texts, false
// flags and empty lists.

#include <string>
#include <vector>

struct Position {
  int line = 0;
  int character = 0;
};

struct Range {
  Position start;
  Position end;
};

struct TextEdit {
  Range range;
  std::string newText;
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
