#include "LineEnds.h"

#include <cstring>

void LoneCrToLf(std::string& text) {
  // Most texts hold no CR, or one per line before its LF: only the CRs are
  // looked at, found by memchr.
  char* p = &text[0];
  char* end = p + text.size();
  while (p < end) {
    char* cr = static_cast<char*>(memchr(p, '\r', (size_t)(end - p)));
    if (!cr) break;
    if (cr + 1 == end || cr[1] != '\n') *cr = '\n';
    p = cr + 1;
  }
}

bool HasLoneCr(const std::string& text) {
  for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', cr + 1))
    if (cr + 1 == text.size() || text[cr + 1] != '\n') return true;
  return false;
}

const char* FirstLineBreak(const char* text, size_t len) {
  for (const char* p = text; p < text + len; ++p) {
    if (*p == '\n') return "\n";
    if (*p == '\r') return p + 1 < text + len && p[1] == '\n' ? "\r\n" : "\r";
  }
  return "\r\n";
}
