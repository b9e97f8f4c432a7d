// The expression reader.
//
// Placeholder: ReadRight skips one expression up to a terminator (";", ",",
// ")", "]", "}" or the end token) at depth 0 and gives that token back, so
// that initialisers and default values are passed over soundly until the
// real reader replaces this file.

#include "Compile.h"

COMPILE_STATE Compile::ReadRight(COMPILE_STATE first, COMPILE_STATE end, PathList* path,
                                 std::vector<std::string>* types, bool firstOperand) {
  COMPILE_STATE t = first == CS_NONE ? ReadCommandNoNotes() : first;
  int depth = 0;
  for (;;) {
    if (t == CS_END) return CS_END;
    if (depth == 0 && (t == CS_SEMICOLON || t == CS_COMMA || t == CS_RIGHT_PAREN || t == CS_RIGHT_BRACKET ||
                       t == CS_RIGHT_BRACE || (end != CS_NONE && t == end))) {
      GiveBackToken();
      return t;
    }
    if (t == CS_LEFT_PAREN || t == CS_LEFT_BRACKET || t == CS_LEFT_BRACE) ++depth;
    if ((t == CS_RIGHT_PAREN || t == CS_RIGHT_BRACKET || t == CS_RIGHT_BRACE) && depth > 0) --depth;
    t = ReadCommandNoNotes();
  }
}
