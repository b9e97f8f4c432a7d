// One message as the wire carries it: its Content-Length header and its body.
#pragma once

#include <string>

inline std::string Frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
