// Test hooks of the Linux stand-in for the macOS calls of MacSystem.h. By
// default the calls answer from this machine: the resolved executable path,
// the monotonic clock in nanoseconds with a timebase of 1/1, and the process
// list of /proc. A test may replace each answer and must call Reset() after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace macsystem {

struct Process {
  int pid;
  std::string path;  // what proc_pidpath gives; "" when it cannot be read
};

// The path _NSGetExecutablePath gives.
void SetExecutablePath(const std::string& path);
// The ratio of mach_timebase_info.
void SetTimebase(uint32_t numer, uint32_t denom);
// The value mach_absolute_time returns.
void SetClockTicks(uint64_t ticks);
// The ids proc_listpids lists, in this order, and each one's path.
void SetProcesses(const std::vector<Process>& processes);
// Back to this machine's answers.
void Reset();

}  // namespace macsystem
