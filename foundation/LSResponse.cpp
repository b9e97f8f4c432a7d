/*
 * The constructor sends a whole message, header first, then flushes and logs it; a null text goes
 * out as a body of length 0.
 */
#include "LSResponse.h"

#include <cstring>

#include "ILogger.h"

namespace {
unsigned long s_sentCount = 0;
}

LSResponse::LSResponse(const char* text, FILE* out) {
  if (!text) text = "";
  size_t length = strlen(text);
  WriteHeader(length, out);
  fwrite(text, 1, length, out);
  fflush(out);
  g_pLog->Info("Content-Length: %zu\n\n%s", length, text);
}

void LSResponse::WriteHeader(size_t length, FILE* out) {
  fprintf(out, "Content-Length: %zu\r\n\r\n", length);
  ++s_sentCount;
}

unsigned long LSResponse::SentCount() { return s_sentCount; }
