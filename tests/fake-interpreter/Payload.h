// Reads a payload the adapter sent, field by field; what is missing reads
// as 0 or "".
#pragma once

#include <cstdint>
#include <string>

namespace fake {

struct Payload {
  const std::string& bytes;
  size_t at = 0;

  int32_t Int() {
    if (bytes.size() - at < 4) {
      at = bytes.size();
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= (uint32_t)(unsigned char)bytes[at + i] << (8 * i);
    at += 4;
    return (int32_t)v;
  }
  std::string Text() {
    int32_t len = Int();
    if (len < 1 || (size_t)len > bytes.size() - at) return "";
    std::string s = bytes.substr(at, len - 1);
    at += len;
    return s;
  }
};

}  // namespace fake
