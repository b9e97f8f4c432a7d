// The escapes of a JSON string, for every reader of one: the byte each
// one-character escape stands for, and the four hex digits of a \u escape.
// (The hex digits also serve the %XX of a URL.)
#pragma once

// 0 to 15 for a hex digit, -1 for any other character.
inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at `p` (which has at least four bytes before `end`), or -1.
inline int ReadHex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    int h = HexValue(p[i]);
    if (h < 0) return -1;
    value = value * 16 + h;
  }
  return value;
}

// The byte that a one-character escape stands for; 0 for \u and for an
// unknown escape. Built at compile time, so that a reader running before
// main finds it ready.
struct JsonEscapeTable {
  char byte[256] = {};
  constexpr JsonEscapeTable() {
    byte[(unsigned char)'"'] = '"';
    byte[(unsigned char)'/'] = '/';
    byte[(unsigned char)'\\'] = '\\';
    byte[(unsigned char)'b'] = '\b';
    byte[(unsigned char)'f'] = '\f';
    byte[(unsigned char)'n'] = '\n';
    byte[(unsigned char)'r'] = '\r';
    byte[(unsigned char)'t'] = '\t';
  }
};
inline constexpr JsonEscapeTable kJsonEscapes;
