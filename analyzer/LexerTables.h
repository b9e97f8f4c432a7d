#pragma once

// The keyword table and the byte classes of the Orvane lexer, for every
// reader of Orvane text (the analyzer's lexer, the formatter's tokenizer), so
// that they agree on what a keyword, a blank and the end of a word are.
// Internal to the tokenizers; the rest of the tree asks Compile.

#include <cstddef>
#include <cstring>

#include "CompileState.h"

namespace OrvaneLexer {

struct Keyword {
  const char* text;
  COMPILE_STATE code;
  size_t len;
};

#define KW(text, code) \
  { text, code, sizeof(text) - 1 }

// The 33 keywords, compared whole and case-sensitively.
inline constexpr Keyword kKeywords[] = {
    KW("import", CS_IMPORT),
    KW("function", CS_FUNCTION),
    KW("var", CS_VAR),
    KW("const", CS_CONST),
    KW("class", CS_CLASS),
    KW("print", CS_PRINT),
    KW("switch", CS_SWITCH),
    KW("case", CS_CASE),
    KW("default", CS_DEFAULT),
    KW("if", CS_IF),
    KW("else", CS_ELSE),
    KW("while", CS_WHILE),
    KW("do", CS_DO),
    KW("for", CS_FOR),
    KW("break", CS_BREAK),
    KW("continue", CS_CONTINUE),
    KW("foreach", CS_FOREACH),
    KW("foreach_reverse", CS_FOREACH_REVERSE),
    KW("foreach_del", CS_FOREACH_DEL),
    KW("return", CS_RETURN),
    KW("new", CS_NEW),
    KW("try", CS_TRY),
    KW("catch", CS_CATCH),
    KW("finally", CS_FINALLY),
    KW("extends", CS_EXTENDS),
    KW("super", CS_SUPER),
    KW("virtual", CS_VIRTUAL),
    KW("@jit", CS_JIT),
    KW("@logger", CS_LOGGER),
    KW("module", CS_MODULE),
    KW("public", CS_PUBLIC),
    KW("private", CS_PRIVATE),
    KW("protected", CS_PROTECTED),
};
#undef KW

// The keywords by a hash of their first two bytes and their length, which
// tells all of them apart: a word is compared with one keyword at most. The
// table is built at compile time, and building it fails to compile should a
// new keyword share a slot with another.
struct KeywordHash {
  static constexpr size_t kSlots = 128;
  static constexpr size_t kMinLen = 2;
  static constexpr size_t kMaxLen = 15;
  // Keyword index + 1 per slot; 0 for an empty slot.
  unsigned char slot[kSlots];

  static constexpr size_t Of(const char* word, size_t len) {
    return (static_cast<unsigned char>(word[0]) * 4u + static_cast<unsigned char>(word[1]) * 3u +
            len) &
           (kSlots - 1);
  }
  constexpr KeywordHash() : slot() {
    for (size_t i = 0; i < sizeof kKeywords / sizeof kKeywords[0]; ++i) {
      const Keyword& k = kKeywords[i];
      if (k.len < kMinLen || k.len > kMaxLen) throw "keyword length out of the hashed range";
      const size_t h = Of(k.text, k.len);
      if (slot[h] != 0) throw "two keywords share a hash slot";
      slot[h] = static_cast<unsigned char>(i + 1);
    }
  }
};
inline constexpr KeywordHash kKeywordHash;

// The code of a keyword; CS_WORD for every other word.
inline COMPILE_STATE KeywordCode(const char* word, size_t len) {
  if (!word || len < KeywordHash::kMinLen || len > KeywordHash::kMaxLen) return CS_WORD;
  const unsigned char entry = kKeywordHash.slot[KeywordHash::Of(word, len)];
  if (entry == 0) return CS_WORD;
  const Keyword& k = kKeywords[entry - 1];
  if (k.len != len) return CS_WORD;
  for (size_t i = 0; i < len; ++i)
    if (k.text[i] != word[i]) return CS_WORD;
  return k.code;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes that a word stores as they are, whatever came before them: all but
// those that end it (see EndsWord), ":", "/", "." and the carriage return,
// which ReadWord looks at one by one.
struct PlainWordBytes {
  bool plain[256];
  constexpr PlainWordBytes() : plain() {
    for (int c = 0; c < 256; ++c) plain[c] = true;
    const char special[] = "\t\n \"%()*+,-;<=>?[]{}:/.\r";
    for (const char* p = special; *p; ++p) plain[static_cast<unsigned char>(*p)] = false;
  }
};
inline constexpr PlainWordBytes kPlainWordBytes;

// The bytes skipped between tokens.
inline bool IsBlank(char c) { return c == '\t' || c == '\r' || c == ' ' || c == '\n'; }

// Bytes that end a word (besides ":" and, outside path mode, "/" and ".").
inline bool EndsWord(char c) {
  switch (c) {
    case '\t':
    case '\n':
    case ' ':
    case '"':
    case '%':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

}  // namespace OrvaneLexer
