// Document URIs and the paths the workspace keys its documents by.
#pragma once

#include <string>

namespace DocumentUri {

// True for a "file://" URI (scheme compared without regard to case).
bool IsFileUri(const std::string& uri);

// The key a document is held under: for a "file://" URI the percent-decoded
// path ("+" stays "+") made absolute; for any other scheme the URI exactly as
// it came.  Empty when the URI names no document (a file URI too short to
// hold a path, or one whose path would hold a NUL byte).
std::string ToPath(const std::string& uri);

// What tells the client's documents apart: for a "file://" URI the scheme
// and the percent-decoded path as the URI spells it, no folder resolved (a
// file named through a symlinked folder and by its real path is two
// documents); for any other scheme the URI as it came. Empty when ToPath is.
std::string DocumentKey(const std::string& uri);

// "file://" followed by the path, every byte but the unreserved characters
// and "/" percent-encoded.
std::string FromPath(const std::string& path);

// The absolute, canonical form of a path (a path that does not exist is
// normalised as far as it does); the path itself when it cannot be made so.
std::string AbsolutePath(const std::string& path);

}  // namespace DocumentUri
