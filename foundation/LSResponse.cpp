#include "LSResponse.h"

#include <cstring>

#include "ILogger.h"

namespace {
unsigned long s_sentCount = 0;
}

LSResponse::LSResponse(const char* text, FILE* out) {
  if (!text) text = "";
  size_t length = strlen(text);
  fprintf(out, "Content-Length: %zu\r\n\r\n", length);
  fwrite(text, 1, length, out);
  fflush(out);
  ++s_sentCount;
  g_pLog->Info("Content-Length: %zu\n\n%s", length, text);
}

unsigned long LSResponse::SentCount() { return s_sentCount; }
