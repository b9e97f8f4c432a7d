/*
 * Turns document URIs into paths and keys and back, with FileUri doing the decoding and encoding.
 * ToPath and DocumentKey start from the same spelled path, but only ToPath has the platform make
 * it absolute.
 */
#include "DocumentUri.h"

#include "FileUri.h"
#include "Platform.h"
#include "PlatformLinux.h"

namespace DocumentUri {

bool IsFileUri(const std::string& uri) { return FileUri::IsFileUri(uri); }

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  char buf[4096] = {0};
  PlatformLinux::GetPlatform()->AbsPath(path.c_str(), buf, sizeof buf);
  // A buffer still empty after the call counts as failure.
  return buf[0] ? std::string(buf) : path;
}

std::string ToPath(const std::string& uri) {
  if (!IsFileUri(uri)) return uri;
  std::string spelled = FileUri::SpelledPath(uri);
  return spelled.empty() ? spelled : AbsolutePath(spelled);
}

std::string DocumentKey(const std::string& uri) {
  if (!IsFileUri(uri)) return uri;
  std::string spelled = FileUri::SpelledPath(uri);
  return spelled.empty() ? spelled : "file://" + spelled;
}

std::string FromPath(const std::string& path) { return FileUri::FromPath(path); }

}  // namespace DocumentUri
