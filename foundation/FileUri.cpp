#include "FileUri.h"

#include <strings.h>

#include "UrlCode.h"

namespace FileUri {

namespace {

const char kFileScheme[] = "file://";
const size_t kFileSchemeLen = 7;

}  // namespace

bool IsFileUri(const std::string& uri) {
  return uri.size() >= kFileSchemeLen && strncasecmp(uri.c_str(), kFileScheme, kFileSchemeLen) == 0;
}

std::string SpelledPath(const std::string& uri) {
  // No path holds a NUL byte; cut there it would name another file.
  if (uri.find('\0') != std::string::npos || uri.find("%00") != std::string::npos)
    return std::string();
  // A "+" in a URI is a plus sign; only the general URL decoder reads it as
  // a blank, so protect it from that rule.
  std::string guarded;
  guarded.reserve(uri.size());
  for (char c : uri) {
    if (c == '+')
      guarded += "%2B";
    else
      guarded += c;
  }
  std::string decoded = urldecode(guarded.c_str());
  if (decoded.size() <= kFileSchemeLen) return std::string();
  return decoded.substr(kFileSchemeLen);
}

std::string FromPath(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = kFileScheme;
  for (unsigned char c : path) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      uri += (char)c;
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

}  // namespace FileUri
