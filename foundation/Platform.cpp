#include "Platform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

Platform* Platform::m_pThis = nullptr;

std::vector<std::string> Platform::SplitArgs(const char* args) {
  std::vector<std::string> out;
  if (!args || !*args) return out;
  std::string current;
  bool inQuotes = false;
  bool sawQuote = false;
  for (const char* p = args; *p; ++p) {
    if (out.size() >= static_cast<size_t>(kMaxProcessArgs)) return out;
    if (*p == '"') {
      inQuotes = !inQuotes;
      sawQuote = true;
    } else if (*p == ' ' && !inQuotes) {
      out.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  // A quoted text may end in an empty last argument («"a" » gives "a" and "").
  if (out.size() < static_cast<size_t>(kMaxProcessArgs) && (!current.empty() || sawQuote))
    out.push_back(current);
  return out;
}

namespace {

std::string JoinComponents(const std::vector<std::string>& parts, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += '/';
    out += parts[i];
  }
  return out.empty() ? std::string("/") : out;
}

// The non-empty components of a path between its slashes.
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool RealPath(const std::string& path, std::string& out) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  out = resolved;
  std::free(resolved);
  return true;
}

}  // namespace

bool Platform::ResolvePath(const char* in, std::string& out) {
  out.clear();
  if (!in || !*in) return false;
  // No system call takes a path of PATH_MAX bytes or more, so only shorter
  // texts are worth a realpath (a path may come from a client's URI of any
  // length).
  if (std::strlen(in) < PATH_MAX && RealPath(in, out)) return true;

  std::string absolute;
  if (in[0] != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return false;
    absolute = cwd;
    std::free(cwd);
    absolute += '/';
  }
  absolute += in;

  std::vector<std::string> parts = SplitComponents(absolute);

  // The longest prefix that exists; "/" always does. A prefix exists only
  // when every shorter one does, so it is found by halving: a few realpath
  // calls whatever the number of components (trying every prefix would cost
  // the square of a long path's length).
  std::string base = "/";
  size_t lo = 0, hi = parts.size();  // prefix lo exists; none past hi does
  size_t joined = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    joined += parts[k].size() + 1;
    if (joined >= PATH_MAX) {
      hi = k;
      break;
    }
  }
  while (lo < hi) {
    size_t mid = lo + (hi - lo + 1) / 2;
    std::string found;
    if (RealPath(JoinComponents(parts, mid), found)) {
      lo = mid;
      base = found;
    } else {
      hi = mid - 1;
    }
  }
  size_t existing = lo;
  if (existing == 0 && !RealPath("/", base)) base = "/";

  std::vector<std::string> baseParts = SplitComponents(base);
  // The rest does not exist, so it holds no symbolic link to follow.
  for (size_t i = existing; i < parts.size(); ++i) {
    if (parts[i] == ".") continue;
    if (parts[i] == "..") {
      if (!baseParts.empty()) baseParts.pop_back();
      continue;
    }
    baseParts.push_back(parts[i]);
  }
  out = JoinComponents(baseParts, baseParts.size());
  return true;
}

void Platform::AppendDirEntry(const std::string& prefix, const char* name, unsigned char type,
                              std::vector<DirFile>& out) {
  struct stat status;
  bool haveStatus = false;
  if (type == DT_UNKNOWN) {
    if (::lstat((prefix + name).c_str(), &status) != 0) return;
    haveStatus = true;
    if (S_ISREG(status.st_mode))
      type = DT_REG;
    else if (S_ISDIR(status.st_mode))
      type = DT_DIR;
    else
      return;
  }
  if (type == DT_REG) {
    DirFile file;
    file.name = name;
    if (haveStatus || ::lstat((prefix + name).c_str(), &status) == 0) {
      file.size = static_cast<int64_t>(status.st_size);
      file.mtime = static_cast<int>(status.st_mtime);
    }
    out.push_back(std::move(file));
  } else if (type == DT_DIR) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
    DirFile folder;
    folder.name = name;
    folder.isDir = true;
    out.push_back(std::move(folder));
  }
}

bool Platform::ExecutableNameMatches(const char* baseName, const char* name) {
  size_t length = std::strlen(name);
  if (std::strncmp(baseName, name, length) != 0) return false;
  return baseName[length] == '\0' || baseName[length] == ' ';
}
