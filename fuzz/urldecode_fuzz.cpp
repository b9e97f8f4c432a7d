// urldecode on any bytes stays inside its input and never grows it;
// urlencode followed by urldecode gives the text back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UrlCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string cString(text.c_str());

  std::string decoded = urldecode(cString.c_str());
  if (decoded.size() > cString.size()) std::abort();
  if (decoded.find('\0') != std::string::npos) std::abort();

  std::string encoded = urlencode(cString.c_str());
  for (char c : encoded) {
    unsigned char u = static_cast<unsigned char>(c);
    bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                 u == '-' || u == '.' || u == '_' || u == '~' || u == '%';
    if (!plain) std::abort();
  }
  if (urldecode(encoded.c_str()) != cString) std::abort();
  return 0;
}
