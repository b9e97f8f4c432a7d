// "file://" URIs and the paths they name, as both programs read and write
// them: a path becomes a URI with every byte but the unreserved characters
// and "/" percent-encoded, and a URI's path is read back percent-decoded,
// a "+" staying a "+" (a URI carries a blank as %20).
#pragma once

#include <string>

namespace FileUri {

// True for a "file://" URI (scheme compared without regard to case).
bool IsFileUri(const std::string& uri);

// The path a "file://" URI spells: percent-decoded ("+" stays "+"), the
// scheme cut, and with it the host "localhost" (any case), which names this
// machine ("file://localhost/p" is "/p"); nothing resolved. Empty when it
// names no file: too short to hold a path, or a path that would hold a NUL
// byte.
std::string SpelledPath(const std::string& uri);

// "file://" followed by the path, every byte but the unreserved characters
// and "/" percent-encoded.
std::string FromPath(const std::string& path);

}  // namespace FileUri
