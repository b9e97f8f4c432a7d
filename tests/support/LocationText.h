// The places a go-to-definition answers, as text a test compares and
// prints: one line "URI line:character-line:character" for each, in order.
#pragma once

#include <string>
#include <vector>

#include "Annotated.h"
#include "ProtocolDef.h"

inline std::string LocationText(const std::string& uri, const Range& range) {
  return uri + " " + std::to_string(range.start.line) + ":" +
         std::to_string(range.start.character) + "-" + std::to_string(range.end.line) + ":" +
         std::to_string(range.end.character) + "\n";
}

// The place of a range marked in a fixture, in the client's columns.
inline std::string LocationText(const std::string& uri, const Annotated::Span& span) {
  return LocationText(uri, Range{Position{span.start.line, span.start.utf16},
                                 Position{span.end.line, span.end.utf16}});
}

inline std::string LocationText(const std::vector<Location>& locations) {
  std::string out;
  for (const Location& l : locations) out += LocationText(l.uri, l.range);
  return out;
}
