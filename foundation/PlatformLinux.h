// The Linux backend of the platform layer. What every POSIX system does
// alike is Platform's own; this backend adds the shared-library suffix, the
// monotonic clock, the executable's path and the process list of /proc.
#pragma once

#include "Platform.h"

class PlatformLinux : public Platform {
 public:
  // The process's platform object, created on the first call. Call it once
  // at start-up before any other thread exists.
  static Platform* GetPlatform();

  // With `addExtension` loads the path followed by ".so".
  void* LoadDll(const char* path, bool addExtension) override;
  uint32_t GetTickCount() override;
  int64_t GetMonotonicClock() override;
  bool GetProcessPath(char* buf, int size) override;
  int GetProcessByName(const char* name, std::vector<unsigned>& pids) override;

 private:
  PlatformLinux() = default;
};
