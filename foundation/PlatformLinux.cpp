/*
 * Loads shared libraries, reads a millisecond clock and finds processes on Linux. Both the folder
 * of the running executable and the search by process name read the "exe" links under /proc with
 * readlink and split the path at its last slash. The one object is created on demand and kept in
 * m_pThis.
 */
#include "PlatformLinux.h"

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

Platform* PlatformLinux::GetPlatform() {
  if (!m_pThis) m_pThis = new PlatformLinux();
  return m_pThis;
}

void* PlatformLinux::LoadDll(const char* path, bool addExtension) {
  if (!path) return nullptr;
  std::string name(path);
  if (addExtension) name += ".so";
  return ::dlopen(name.c_str(), RTLD_LAZY);
}

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days of clock time.
uint32_t PlatformLinux::GetTickCount() { return static_cast<uint32_t>(GetMonotonicClock()); }

int64_t PlatformLinux::GetMonotonicClock() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool PlatformLinux::GetProcessPath(char* buf, int size) {
  if (!buf || size <= 0) return false;
  buf[0] = '\0';
  char path[PATH_MAX + 1];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink adds no terminator, and a result that fills the whole array may have been cut short,
  // so it is refused.
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) return false;
  path[length] = '\0';
  if (char* slash = std::strrchr(path, '/')) slash[1] = '\0';
  size_t folderLength = std::strlen(path);
  if (folderLength + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(buf, path, folderLength + 1);
  return true;
}

// Appends to `pids` without clearing it; the result is the size of the whole vector, earlier
// entries included, or -1 when /proc cannot be opened.
int PlatformLinux::GetProcessByName(const char* name, std::vector<unsigned>& pids) {
  if (!name) return static_cast<int>(pids.size());
  DIR* proc = ::opendir("/proc");
  if (!proc) {
    std::fprintf(stderr, "cannot open /proc\n");
    return -1;
  }
  char target[PATH_MAX + 1];
  while (dirent* entry = ::readdir(proc)) {
    const char* id = entry->d_name;
    if (!*id) continue;
    unsigned long value = 0;
    bool numeric = true;
    for (const char* p = id; *p; ++p) {
      if (*p < '0' || *p > '9' || value > UINT_MAX / 10) {
        numeric = false;
        break;
      }
      value = value * 10 + static_cast<unsigned long>(*p - '0');
    }
    if (!numeric || value == 0 || value > UINT_MAX) continue;
    std::string link = std::string("/proc/") + id + "/exe";
    ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof target)) continue;
    target[length] = '\0';
    const char* slash = std::strrchr(target, '/');
    if (!slash) continue;
    if (ExecutableNameMatches(slash + 1, name)) pids.push_back(static_cast<unsigned>(value));
  }
  ::closedir(proc);
  return static_cast<int>(pids.size());
}
