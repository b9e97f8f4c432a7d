// The places a go-to-definition answers, as text a test compares and
// prints: one line "URI line:character-line:character" for each, in order.
#pragma once

#include <string>
#include <vector>

#include "ProtocolDef.h"

inline std::string LocationText(const std::string& uri, const Range& range) {
  return uri + " " + std::to_string(range.start.line) + ":" +
         std::to_string(range.start.character) + "-" + std::to_string(range.end.line) + ":" +
         std::to_string(range.end.character) + "\n";
}

inline std::string LocationText(const std::vector<Location>& locations) {
  std::string out;
  for (const Location& l : locations) out += LocationText(l.uri, l.range);
  return out;
}
