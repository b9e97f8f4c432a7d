// Declarations: module, class, function, var and const, and nested blocks.
//
// Placeholder readers: each skips its declaration soundly (a head up to its
// body, the body as balanced braces; a var or const up to its ";" at depth
// 0) and records nothing, so that the parse driver runs on any text until
// the real readers replace this file.

#include "Compile.h"

namespace {

// After an opening "{": up to its matching "}" (consumed) or the end.
COMPILE_STATE SkipBlock(Compile& c) {
  int depth = 1;
  for (;;) {
    COMPILE_STATE t = c.ReadCommandNoNotes();
    if (t == CS_END) return CS_END;
    if (t == CS_LEFT_BRACE) ++depth;
    if (t == CS_RIGHT_BRACE && --depth == 0) return CS_NEXT;
  }
}

// A declaration with a body: the head up to "{", then the body. A "}" in the
// head is given back for the enclosing reader.
COMPILE_STATE SkipHeadAndBody(Compile& c, bool bodyOptional) {
  c.m_notes.clear();
  for (;;) {
    COMPILE_STATE t = c.ReadCommandNoNotes();
    if (t == CS_END) return CS_END;
    if (t == CS_LEFT_BRACE) {
      COMPILE_STATE r = SkipBlock(c);
      c.m_notes.clear();
      return r == CS_END ? CS_END : CS_NEXT;
    }
    if (t == CS_SEMICOLON && bodyOptional) return CS_NEXT;
    if (t == CS_RIGHT_BRACE) {
      c.GiveBackToken();
      return CS_ERROR;
    }
  }
}

// A declaration without a body: up to its ";" at depth 0.
COMPILE_STATE SkipStatement(Compile& c) {
  c.m_notes.clear();
  int depth = 0;
  for (;;) {
    COMPILE_STATE t = c.ReadCommandNoNotes();
    if (t == CS_END) return CS_END;
    if (t == CS_LEFT_BRACE || t == CS_LEFT_PAREN || t == CS_LEFT_BRACKET) ++depth;
    if (t == CS_RIGHT_PAREN || t == CS_RIGHT_BRACKET) {
      if (depth > 0) --depth;
    }
    if (t == CS_RIGHT_BRACE) {
      if (depth == 0) {
        c.GiveBackToken();
        return CS_ERROR;
      }
      --depth;
    }
    if (t == CS_SEMICOLON && depth == 0) return CS_NEXT;
  }
}

}  // namespace

COMPILE_STATE Compile::ReadModule() {
  return SkipHeadAndBody(*this, false);
}

COMPILE_STATE Compile::ReadClass() {
  return SkipHeadAndBody(*this, false);
}

COMPILE_STATE Compile::ReadFunc(bool bodyOptional) {
  return SkipHeadAndBody(*this, bodyOptional);
}

COMPILE_STATE Compile::ReadVar(bool topLevel) {
  return SkipStatement(*this);
}

COMPILE_STATE Compile::ReadConst() {
  return SkipStatement(*this);
}

COMPILE_STATE Compile::ReadFreeBrace() {
  return SkipBlock(*this) == CS_END ? CS_END : CS_SEMICOLON;
}
