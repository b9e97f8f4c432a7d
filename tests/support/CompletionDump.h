// Completion items rendered as readable lines, so that a test compares a
// whole list (its order included) with a few lines of expected text.
#pragma once

#include <string>
#include <vector>

#include "ProtocolDef.h"

// An edit as "line:character-line:character newText", line feeds as "\n".
inline std::string DumpEdit(const TextEdit& edit) {
  std::string text;
  for (char c : edit.newText) text += c == '\n' ? std::string("\\n") : std::string(1, c);
  return std::to_string(edit.range.start.line) + ":" + std::to_string(edit.range.start.character) +
         "-" + std::to_string(edit.range.end.line) + ":" +
         std::to_string(edit.range.end.character) + " " + text;
}

// One item: kind, label, inserted text, then only what is not empty or
// false: detail, documentation, "deprecated", the item's own edit ("=")
// and the additional edits ("+").
//   7 new Point(x,y) => Point(${1:x},${2:y}) detail=Made of two. deprecated
//     + 3:0-3:0 import lib/x\n
//   19 lib/alpha => lib/alpha deprecated
//     = 0:7-0:9 lib/alpha
inline std::string DumpItem(const CompletionItem& item) {
  std::string line = std::to_string(item.kind) + " " + item.label + " => " + item.insertText;
  if (!item.detail.empty()) line += " detail=" + item.detail;
  if (!item.documentation.empty()) line += " doc=" + item.documentation;
  if (item.deprecated) line += " deprecated";
  if (item.hasTextEdit) line += "\n  = " + DumpEdit(item.textEdit);
  for (const TextEdit& edit : item.additionalTextEdits) line += "\n  + " + DumpEdit(edit);
  return line;
}

// The items one per line, each line ended by a line feed.
inline std::string DumpItems(const std::vector<CompletionItem>& items) {
  std::string text;
  for (const CompletionItem& item : items) text += DumpItem(item) + "\n";
  return text;
}
