// The macOS backend of the platform layer, for ovdebug on the system it is
// built for. What every POSIX system does alike is Platform's own; this
// backend adds the ".dylib" suffix, the Mach absolute clock, the executable's
// path from _NSGetExecutablePath and the system's process list.
#pragma once

#include "Platform.h"

class PlatformMac : public Platform {
 public:
  // The process's platform object, created on the first call. Call it once
  // at start-up before any other thread exists: it takes no lock.
  static Platform* GetPlatform();

  // With `addExtension` loads the path followed by ".dylib".
  void* LoadDll(const char* path, bool addExtension) override;
  // Milliseconds of the Mach absolute clock; GetTickCount keeps their low 32
  // bits, so it wraps about every fifty days.
  uint32_t GetTickCount() override;
  int64_t GetMonotonicClock() override;
  // Fails, leaving the buffer untouched, when the executable's path does not
  // fit in `size` bytes with its terminator.
  bool GetProcessPath(char* buf, int size) override;
  // Reads the system's process list; never fails.
  int GetProcessByName(const char* name, std::vector<unsigned>& pids) override;

 private:
  PlatformMac() = default;

  static uint64_t ClockMilliseconds();
};
