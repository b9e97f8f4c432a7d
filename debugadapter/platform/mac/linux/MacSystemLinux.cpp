// The macOS calls of MacSystem.h answered from Linux, for PlatformMac's
// tests. Linked only into those tests.
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "MacSystem.h"
#include "MacSystemHooks.h"

namespace {

// The answers a test has put in place, read by the macOS calls below. A flag beside a value tells
// whether it counts, so a clock set to 0 or an empty process list is still an answer. The timebase
// needs no flag: its default of 1/1 fits the nanoseconds of the real clock.
struct Hooks {
  bool hasPath = false;
  std::string path;
  uint32_t numer = 1;
  uint32_t denom = 1;
  bool hasTicks = false;
  uint64_t ticks = 0;
  bool hasProcesses = false;
  std::vector<macsystem::Process> processes;
};

// Guards g_hooks. It is not recursive, so a function holding it must not call another that locks
// it.
std::mutex g_mutex;
Hooks g_hooks;

std::string ReadLink(const std::string& link) {
  std::vector<char> target(PATH_MAX + 1);
  ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  // readlink neither terminates the text nor reports a cut, so a result that fills the buffer
  // counts as cut off and gives "".
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) return std::string();
  return std::string(target.data(), static_cast<size_t>(length));
}

std::vector<macsystem::Process> MachineProcesses() {
  std::vector<macsystem::Process> out;
  DIR* proc = ::opendir("/proc");
  if (!proc) return out;
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    long id = std::strtol(entry->d_name, &end, 10);
    // Keeps only names that are a whole positive number: for "self" or "12x", end stops at a
    // letter and the entry is skipped.
    if (!*entry->d_name || *end || id <= 0 || id > INT_MAX) continue;
    // The path stays empty because proc_listpids hands out only the ids; PathOf reads the link
    // when a path is asked for.
    out.push_back({static_cast<int>(id), std::string()});
  }
  ::closedir(proc);
  return out;
}

std::string PathOf(int pid) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_hooks.hasProcesses) {
      for (const macsystem::Process& process : g_hooks.processes)
        if (process.pid == pid) return process.path;
      // With a list in place, an id that it lacks has no path, even when this machine runs such a
      // process.
      return std::string();
    }
  }
  return ReadLink("/proc/" + std::to_string(pid) + "/exe");
}

}  // namespace

namespace macsystem {

void SetExecutablePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hooks.hasPath = true;
  g_hooks.path = path;
}

void SetTimebase(uint32_t numer, uint32_t denom) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hooks.numer = numer;
  g_hooks.denom = denom;
}

void SetClockTicks(uint64_t ticks) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hooks.hasTicks = true;
  g_hooks.ticks = ticks;
}

void SetProcesses(const std::vector<Process>& processes) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hooks.hasProcesses = true;
  g_hooks.processes = processes;
}

void Reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hooks = Hooks();
}

}  // namespace macsystem

extern "C" int _NSGetExecutablePath(char* buf, uint32_t* bufsize) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_hooks.hasPath) path = g_hooks.path;
  }
  if (path.empty()) path = ReadLink("/proc/self/exe");
  uint32_t needed = static_cast<uint32_t>(path.size() + 1);
  if (!bufsize) return -1;
  // A buffer that is too small stays untouched and *bufsize becomes the size needed, terminator
  // included: 33 for a path of 32 bytes.
  if (!buf || *bufsize < needed) {
    *bufsize = needed;
    return -1;
  }
  std::memcpy(buf, path.c_str(), needed);
  return 0;
}

extern "C" uint64_t mach_absolute_time(void) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_hooks.hasTicks) return g_hooks.ticks;
  }
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // The seconds are widened before the multiplication, so that it is done in 64 bits.
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

extern "C" int mach_timebase_info(mach_timebase_info_t info) {
  if (!info) return 1;
  std::lock_guard<std::mutex> lock(g_mutex);
  info->numer = g_hooks.numer;
  info->denom = g_hooks.denom;
  return 0;
}

extern "C" int proc_listpids(uint32_t type, uint32_t typeinfo, void* buffer, int buffersize) {
  if (type != PROC_ALL_PIDS) return 0;
  std::vector<macsystem::Process> processes;
  bool hooked = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    hooked = g_hooks.hasProcesses;
    if (hooked) processes = g_hooks.processes;
  }
  if (!hooked) processes = MachineProcesses();
  // Without a buffer the answer is the size in bytes of the whole list, by which a caller can size
  // its buffer.
  if (!buffer) return static_cast<int>(processes.size() * sizeof(int));
  // Only whole ids are written: a buffer of 10 bytes takes 2 of them, and the call returns 8.
  size_t fits = buffersize > 0 ? static_cast<size_t>(buffersize) / sizeof(int) : 0;
  size_t count = std::min(fits, processes.size());
  int* ids = static_cast<int*>(buffer);
  for (size_t i = 0; i < count; ++i) ids[i] = processes[i].pid;
  return static_cast<int>(count * sizeof(int));
}

extern "C" int proc_pidpath(int pid, void* buffer, uint32_t buffersize) {
  if (!buffer || buffersize == 0) return 0;
  std::string path = PathOf(pid);
  // The path must leave room for its terminator, which the returned length does not count.
  if (path.empty() || path.size() >= buffersize) return 0;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<int>(path.size());
}
