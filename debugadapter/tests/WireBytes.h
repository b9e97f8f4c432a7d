// Wire bytes written by hand for the decoder tests: each helper gives the
// little-endian bytes of one item, and a fixture is their concatenation.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline std::string I32(int32_t v) { return std::string((const char*)&v, 4); }
inline std::string U32(uint32_t v) { return std::string((const char*)&v, 4); }
inline std::string I64(int64_t v) { return std::string((const char*)&v, 8); }
inline std::string F32(float v) { return std::string((const char*)&v, 4); }
// A text: its length with the NUL, the bytes and the NUL.
inline std::string Text(const std::string& s) {
  return I32((int32_t)s.size() + 1) + s + std::string(1, '\0');
}
// A byte block: its length and the bytes.
inline std::string Block(const std::string& b) { return I32((int32_t)b.size()) + b; }
// A value's tag and contents flag.
inline std::string Head(int32_t tag, int32_t flag = 0) { return I32(tag) + I32(flag); }
// An object: tag 5, the flag, the class name and its contents block.
inline std::string Object(const std::string& cls, const std::string& contents, int32_t flag = 1) {
  return Head(5, flag) + Text(cls) + Block(contents);
}
// Whole values: an int, a string.
inline std::string Int(int32_t v) { return Head(1) + I32(v); }
inline std::string Str(const std::string& s) { return Head(4) + Text(s); }

// "61 00 ff" as bytes.
inline std::string Hex(const char* hex) {
  std::string out;
  int digits = 0, byte = 0;
  for (const char* p = hex; *p; ++p) {
    int d = (*p >= '0' && *p <= '9')   ? *p - '0'
            : (*p >= 'a' && *p <= 'f') ? *p - 'a' + 10
            : (*p >= 'A' && *p <= 'F') ? *p - 'A' + 10
                                       : -1;
    if (d < 0) continue;
    byte = byte * 16 + d;
    if (++digits == 2) {
      out += (char)byte;
      digits = byte = 0;
    }
  }
  return out;
}
