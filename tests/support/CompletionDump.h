// Completion items rendered as readable lines, so that a test compares a
// whole list (its order included) with a few lines of expected text.
#pragma once

#include <string>
#include <vector>

#include "ProtocolDef.h"

// One item: kind, label, inserted text, then only what is not empty or
// false: detail, documentation, "deprecated" and the edits.
//   7 new Point(x,y) => Point(${1:x},${2:y}) detail=Made of two. deprecated
//     + 3:0-3:0 import lib/x\n
inline std::string DumpItem(const CompletionItem& item) {
  std::string line = std::to_string(item.kind) + " " + item.label + " => " + item.insertText;
  if (!item.detail.empty()) line += " detail=" + item.detail;
  if (!item.documentation.empty()) line += " doc=" + item.documentation;
  if (item.deprecated) line += " deprecated";
  for (const TextEdit& edit : item.additionalTextEdits) {
    std::string text;
    for (char c : edit.newText) text += c == '\n' ? std::string("\\n") : std::string(1, c);
    line += "\n  + " + std::to_string(edit.range.start.line) + ":" +
            std::to_string(edit.range.start.character) + "-" + std::to_string(edit.range.end.line) +
            ":" + std::to_string(edit.range.end.character) + " " + text;
  }
  return line;
}

// The items one per line, each line ended by a line feed.
inline std::string DumpItems(const std::vector<CompletionItem>& items) {
  std::string text;
  for (const CompletionItem& item : items) text += DumpItem(item) + "\n";
  return text;
}
