#pragma once

// A text that a failing test prints: printable ASCII as it is, every other
// byte (and the backslash) as \xNN, so that a random text can be read back
// and tried again by hand.

#include <cstdio>
#include <string>

inline std::string EscapedText(const std::string& text) {
  std::string out;
  for (unsigned char ch : text) {
    if (ch >= 32 && ch < 127 && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02x", ch);
      out += hex;
    }
  }
  return out;
}
