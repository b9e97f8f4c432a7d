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
