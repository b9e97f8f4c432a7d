// One message as the wire carries it: its Content-Length header and its body.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline std::string Frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The bodies of the messages written one after the other in `written`; false
// when it is anything but whole frames of exactly that form.
inline bool FrameBodies(const std::string& written, std::vector<std::string>& bodies) {
  static const char kHeader[] = "Content-Length: ";
  size_t at = 0;
  while (at < written.size()) {
    if (written.compare(at, sizeof kHeader - 1, kHeader) != 0) return false;
    char* end = nullptr;
    unsigned long length = strtoul(written.c_str() + at + sizeof kHeader - 1, &end, 10);
    if (!end || strncmp(end, "\r\n\r\n", 4) != 0) return false;
    size_t body = (size_t)(end - written.c_str()) + 4;
    if (body + length > written.size()) return false;
    bodies.push_back(written.substr(body, length));
    at = body + length;
  }
  return true;
}
