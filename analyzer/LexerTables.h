#pragma once

// The keyword and operator tables and the byte classes of the Orvane lexer,
// for every reader of Orvane text (the analyzer's lexer, the formatter's
// tokenizer), so that they agree on what a keyword, an operator, a blank and
// the end of a word are.
// Internal to the tokenizers; the rest of the tree asks Compile.

#include <cstddef>
#include <cstring>

#include "CompileState.h"

namespace OrvaneLexer {

// A keyword or an operator: its text and its code.
struct Spelling {
  const char* text;
  COMPILE_STATE code;
  size_t len;
};
using Keyword = Spelling;
using Operator = Spelling;

#define SPELL(text, code) \
  { text, code, sizeof(text) - 1 }

// The 33 keywords, compared whole and case-sensitively.
inline constexpr Keyword kKeywords[] = {
    SPELL("import", CS_IMPORT),
    SPELL("function", CS_FUNCTION),
    SPELL("var", CS_VAR),
    SPELL("const", CS_CONST),
    SPELL("class", CS_CLASS),
    SPELL("print", CS_PRINT),
    SPELL("switch", CS_SWITCH),
    SPELL("case", CS_CASE),
    SPELL("default", CS_DEFAULT),
    SPELL("if", CS_IF),
    SPELL("else", CS_ELSE),
    SPELL("while", CS_WHILE),
    SPELL("do", CS_DO),
    SPELL("for", CS_FOR),
    SPELL("break", CS_BREAK),
    SPELL("continue", CS_CONTINUE),
    SPELL("foreach", CS_FOREACH),
    SPELL("foreach_reverse", CS_FOREACH_REVERSE),
    SPELL("foreach_del", CS_FOREACH_DEL),
    SPELL("return", CS_RETURN),
    SPELL("new", CS_NEW),
    SPELL("try", CS_TRY),
    SPELL("catch", CS_CATCH),
    SPELL("finally", CS_FINALLY),
    SPELL("extends", CS_EXTENDS),
    SPELL("super", CS_SUPER),
    SPELL("virtual", CS_VIRTUAL),
    SPELL("@jit", CS_JIT),
    SPELL("@logger", CS_LOGGER),
    SPELL("module", CS_MODULE),
    SPELL("public", CS_PUBLIC),
    SPELL("private", CS_PRIVATE),
    SPELL("protected", CS_PROTECTED),
};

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

// Every operator spelling. The tokenizers read the longest one that the
// text spells (MatchOperator); what precedes that is theirs: comments, the
// "." of a path or a number, "::" that begins a word, literals, and what an
// operator cut off by the end of the text gives.
inline constexpr Operator kOperators[] = {
    SPELL(";", CS_SEMICOLON),
    SPELL(",", CS_COMMA),
    SPELL("(", CS_LEFT_PAREN),
    SPELL(")", CS_RIGHT_PAREN),
    SPELL("{", CS_LEFT_BRACE),
    SPELL("}", CS_RIGHT_BRACE),
    SPELL("[", CS_LEFT_BRACKET),
    SPELL("]", CS_RIGHT_BRACKET),
    SPELL("~", CS_BIT_NOT),
    SPELL("?", CS_QUESTION),
    SPELL(":", CS_COLON),
    SPELL(".", CS_DOT),
    SPELL("=", CS_ASSIGN),
    SPELL("==", CS_EQUAL),
    SPELL("!", CS_NOT),
    SPELL("!=", CS_NOT_EQUAL),
    SPELL("+", CS_ADD),
    SPELL("++", CS_INCREMENT),
    SPELL("+=", CS_ADD_ASSIGN),
    SPELL("-", CS_SUB),
    SPELL("--", CS_DECREMENT),
    SPELL("-=", CS_SUB_ASSIGN),
    SPELL("*", CS_MUL),
    SPELL("*=", CS_MUL_ASSIGN),
    SPELL("/", CS_DIV),
    SPELL("/=", CS_DIV_ASSIGN),
    SPELL("%", CS_MOD),
    SPELL("%=", CS_MOD_ASSIGN),
    SPELL("^", CS_BIT_XOR),
    SPELL("^=", CS_BIT_XOR_ASSIGN),
    SPELL("&", CS_BIT_AND),
    SPELL("&&", CS_AND),
    SPELL("&=", CS_BIT_AND_ASSIGN),
    SPELL("|", CS_BIT_OR),
    SPELL("||", CS_OR),
    SPELL("|=", CS_BIT_OR_ASSIGN),
    SPELL("<", CS_LESS),
    SPELL("<=", CS_LESS_EQUAL),
    SPELL("<<", CS_SHIFT_LEFT),
    SPELL("<<=", CS_SHIFT_LEFT_ASSIGN),
    SPELL(">", CS_GREATER),
    SPELL(">=", CS_GREATER_EQUAL),
    SPELL(">>", CS_SHIFT_RIGHT),
    SPELL(">>=", CS_SHIFT_RIGHT_ASSIGN),
};
#undef SPELL

// The operators that are the prefix of a longer one.
constexpr size_t OperatorPrefixes() {
  size_t n = 0;
  for (const Operator& parent : kOperators) {
    for (const Operator& op : kOperators) {
      if (op.len != parent.len + 1) continue;
      bool prefix = true;
      for (size_t k = 0; k < parent.len; ++k) prefix = prefix && op.text[k] == parent.text[k];
      if (prefix) {
        ++n;
        break;
      }
    }
  }
  return n;
}

// The operator spellings as a trie, built at compile time: the state after
// a byte is the operator spelled so far (its index in kOperators, plus 1;
// 0 for none). Every prefix of an operator is an operator too (building the
// trie fails to compile otherwise), so that reading on while the next byte
// extends the operator gives the longest match.
struct OperatorTrie {
  static constexpr size_t kCount = sizeof kOperators / sizeof kOperators[0];
  static constexpr size_t kMaxLen = 3;
  static constexpr size_t kRows = OperatorPrefixes() + 1;  // row 0: no longer operator

  unsigned char start[256];        // state after the first byte
  unsigned char row[kCount + 1];   // each state's row of `next`
  unsigned char next[kRows][256];  // state after one more byte
  COMPILE_STATE code[kCount + 1];

  constexpr OperatorTrie() : start(), row(), next(), code() {
    size_t rows = 1;
    for (size_t len = 1; len <= kMaxLen; ++len) {
      for (size_t i = 0; i < kCount; ++i) {
        const Operator& op = kOperators[i];
        if (op.len < 1 || op.len > kMaxLen) throw "operator length out of range";
        if (op.len != len) continue;
        const unsigned char state = static_cast<unsigned char>(i + 1);
        code[state] = op.code;
        unsigned char* slot = &start[static_cast<unsigned char>(op.text[0])];
        if (len > 1) {
          unsigned char parent = start[static_cast<unsigned char>(op.text[0])];
          for (size_t k = 1; k + 1 < len && parent != 0; ++k)
            parent = row[parent] ? next[row[parent]][static_cast<unsigned char>(op.text[k])] : 0;
          if (parent == 0) throw "an operator whose prefix is no operator";
          if (row[parent] == 0) {
            if (rows == kRows) throw "more rows than counted";
            row[parent] = static_cast<unsigned char>(rows++);
          }
          slot = &next[row[parent]][static_cast<unsigned char>(op.text[len - 1])];
        }
        if (*slot != 0) throw "two operators of one spelling";
        *slot = state;
      }
    }
  }
};
inline constexpr OperatorTrie kOperatorTrie;

// An operator read: its code and its length in bytes; length 0 when the
// text begins no operator.
struct OperatorMatch {
  COMPILE_STATE code;
  int len;
};

// The longest operator that the text at p spells, reading no byte at or
// past end (p < end).
inline OperatorMatch MatchOperator(const char* p, const char* end) {
  unsigned char state = kOperatorTrie.start[static_cast<unsigned char>(*p)];
  if (state == 0) return {CS_NONE, 0};
  int len = 1;
  for (; p + len < end; ++len) {
    const unsigned char r = kOperatorTrie.row[state];
    if (r == 0) break;
    const unsigned char to = kOperatorTrie.next[r][static_cast<unsigned char>(p[len])];
    if (to == 0) break;
    state = to;
  }
  return {kOperatorTrie.code[state], len};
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
