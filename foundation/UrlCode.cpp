/*
 * Converts byte strings to and from percent-encoding; both directions give "" for null, and a
 * blank is written as "%20" though "+" is read as one too.
 */
#include "UrlCode.h"

#include "JsonEscapes.h"

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string urldecode(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && HexValue(p[1]) >= 0 && HexValue(p[2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, which is 'A'.
      char byte = static_cast<char>(HexValue(p[1]) * 16 + HexValue(p[2]));
      if (byte == '\0') break;
      out += byte;
      p += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string urlencode(const char* text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    // Unsigned, so that 0xE2 shifts down to 14 and picks 'E'; a negative char would index before
    // the table.
    unsigned char c = static_cast<unsigned char>(*p);
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}
