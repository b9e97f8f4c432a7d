// Writing one message framed by a "Content-Length" header to a stream
// (standard output by default). Constructing it is the whole send.
#pragma once

#include <cstdio>

class LSResponse {
 public:
  explicit LSResponse(const char* text, FILE* out = stdout);

  // Begins a message of `length` bytes whose body the caller writes (and
  // flushes) itself, in pieces as it makes them; counted as sent.
  static void WriteHeader(size_t length, FILE* out);

  // How many messages have been sent so far; lets the request loop tell
  // whether a handler answered.
  static unsigned long SentCount();
};
