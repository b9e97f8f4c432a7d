/*
 * Implements the platform calls with dyld, Mach time and libproc. Both clocks are cut from
 * ClockMilliseconds, and the process search lists ids first and then compares the file name of
 * each path it can read.
 */
#include "PlatformMac.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "MacSystem.h"

Platform* PlatformMac::GetPlatform() {
  if (!m_pThis) m_pThis = new PlatformMac();
  return m_pThis;
}

void* PlatformMac::LoadDll(const char* path, bool addExtension) {
  if (!path) return nullptr;
  std::string name(path);
  if (addExtension) name += ".dylib";
  return ::dlopen(name.c_str(), RTLD_LAZY);
}

uint64_t PlatformMac::ClockMilliseconds() {
  uint64_t ticks = ::mach_absolute_time();
  mach_timebase_info_data_t timebase{1, 1};
  // If the ratio can't be had, ticks count as nanoseconds.
  if (::mach_timebase_info(&timebase) != 0 || timebase.denom == 0) timebase = {1, 1};
  // Ticks times numer can pass 64 bits long before the milliseconds do.
  unsigned __int128 nanoseconds =
      static_cast<unsigned __int128>(ticks) * timebase.numer / timebase.denom;
  // With a ratio of 125/3, 24000000 ticks are 1000000000 nanoseconds, so 1000 milliseconds.
  return static_cast<uint64_t>(nanoseconds / 1000000);
}

// Wraps to 0 after 2^32 milliseconds, about 49.7 days.
uint32_t PlatformMac::GetTickCount() { return static_cast<uint32_t>(ClockMilliseconds()); }

int64_t PlatformMac::GetMonotonicClock() { return static_cast<int64_t>(ClockMilliseconds()); }

bool PlatformMac::GetProcessPath(char* buf, int size) {
  if (!buf || size <= 0) return false;
  uint32_t needed = 0;
  char none = '\0';
  ::_NSGetExecutablePath(&none, &needed);  // too small: only sizes
  // `needed` counts the terminator, and a buffer of exactly that size is refused as well.
  if (needed == 0 || needed >= static_cast<uint32_t>(size)) return false;
  uint32_t capacity = static_cast<uint32_t>(size);
  if (::_NSGetExecutablePath(buf, &capacity) != 0) return false;
  buf[needed - 1] = '\0';
  // Cuts the file name but keeps the slash: "/opt/a/tool" becomes "/opt/a/".
  if (char* slash = std::strrchr(buf, '/')) slash[1] = '\0';
  return true;
}

// Appends to `pids` and returns its whole size, entries from before the call included.
int PlatformMac::GetProcessByName(const char* name, std::vector<unsigned>& pids) {
  if (!name) return static_cast<int>(pids.size());
  int bytes = ::proc_listpids(PROC_ALL_PIDS, 0, nullptr, 0);
  if (bytes <= 0) return static_cast<int>(pids.size());
  std::vector<int> ids(static_cast<size_t>(bytes) / sizeof(int), 0);
  bytes = ::proc_listpids(PROC_ALL_PIDS, 0, ids.data(), static_cast<int>(ids.size() * sizeof(int)));
  if (bytes <= 0) return static_cast<int>(pids.size());
  // The process list can change between the two calls, so the count is what the second one filled,
  // capped at the room there is.
  size_t count = std::min(ids.size(), static_cast<size_t>(bytes) / sizeof(int));

  std::unordered_set<int> seen;
  char path[PROC_PIDPATHINFO_MAXSIZE];
  for (size_t i = 0; i < count; ++i) {
    int id = ids[i];
    // Drops id 0, which also marks unfilled slots, and repeated ids.
    if (id <= 0 || !seen.insert(id).second) continue;
    int length = ::proc_pidpath(id, path, sizeof path);
    if (length <= 0) continue;
    path[std::min(static_cast<size_t>(length), sizeof path - 1)] = '\0';
    const char* slash = std::strrchr(path, '/');
    if (!slash) continue;
    if (ExecutableNameMatches(slash + 1, name)) pids.push_back(static_cast<unsigned>(id));
  }
  return static_cast<int>(pids.size());
}
