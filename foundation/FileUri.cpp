#include "FileUri.h"

#include <strings.h>

#include "UrlCode.h"

namespace FileUri {

namespace {

const char kFileScheme[] = "file://";
const size_t kFileSchemeLen = 7;
// The host of a URI that names a file of this machine, with the "/" that
// begins its path.
const char kLocalHost[] = "localhost/";
const size_t kLocalHostLen = 10;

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
  if (guarded.size() <= kFileSchemeLen) return std::string();
  // The host is read as written, before the path is decoded.
  size_t pathStart = kFileSchemeLen;
  if (strncasecmp(guarded.c_str() + pathStart, kLocalHost, kLocalHostLen) == 0)
    pathStart += kLocalHostLen - 1;
  return urldecode(guarded.c_str() + pathStart);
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
