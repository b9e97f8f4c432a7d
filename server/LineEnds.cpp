#include "LineEnds.h"

void LoneCrToLf(std::string& text) {
  size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\r' && (i + 1 == n || text[i + 1] != '\n')) text[i] = '\n';
  }
}
