// A text written with LF, written again with another line end: each line
// feed becomes `end` ("\r\n", a lone "\r", or "\n" itself), so that a test
// can ask the same question of one text under each line end a client uses.
#pragma once

#include <string>

inline std::string WithLineEnds(const std::string& lf, const std::string& end) {
  std::string out;
  for (char c : lf) {
    if (c == '\n')
      out += end;
    else
      out += c;
  }
  return out;
}
