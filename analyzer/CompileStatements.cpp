// The statement reader.
//
// Placeholder: ReadExpres skips one statement (up to ";" at depth 0, a
// nested block as balanced braces) and reports the "}" that closes the
// enclosing body, so that function bodies are passed over soundly until the
// real reader replaces this file.

#include "Compile.h"

COMPILE_STATE Compile::ReadExpres(COMPILE_STATE context) {
  int depth = 0;
  for (;;) {
    COMPILE_STATE t = ReadCommandNoNotes();
    if (t == CS_END) return CS_END;
    if (t == CS_LEFT_BRACE) {
      ++depth;
      continue;
    }
    if (t == CS_RIGHT_BRACE) {
      if (depth == 0) return CS_RIGHT_BRACE;
      if (--depth == 0) return CS_SEMICOLON;
      continue;
    }
    if (t == CS_SEMICOLON && depth == 0) return CS_SEMICOLON;
  }
}
