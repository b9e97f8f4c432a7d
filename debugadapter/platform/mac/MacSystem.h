// The few macOS system calls that PlatformMac uses. On macOS they come from
// the system's own headers. Elsewhere this header declares them with the
// behaviour PlatformMac relies on, so that the backend builds and its logic
// is tested against the small Linux layer in linux/ (linked only into those
// tests, never into ovdebug).
#pragma once

#ifdef __APPLE__

#include <libproc.h>
#include <mach-o/dyld.h>
#include <mach/mach_time.h>

#else

#include <cstdint>

extern "C" {

// Copies the running executable's path, terminator included, into `buf`
// and returns 0. When `*bufsize` is too small it stores the size needed
// (terminator included) in `*bufsize`, leaves `buf` untouched and returns -1.
int _NSGetExecutablePath(char* buf, uint32_t* bufsize);

// Ticks of a monotonic clock; nanoseconds are ticks * numer / denom.
uint64_t mach_absolute_time(void);

struct mach_timebase_info_data_t {
  uint32_t numer;
  uint32_t denom;
};
typedef mach_timebase_info_data_t* mach_timebase_info_t;

// Fills the tick-to-nanosecond ratio; 0 on success.
int mach_timebase_info(mach_timebase_info_t info);

#define PROC_ALL_PIDS 1
#define PROC_PIDPATHINFO_MAXSIZE 4096

// Lists process ids as ints. With a null buffer returns the number of bytes
// a listing needs; otherwise fills at most `buffersize` bytes and returns
// the number of bytes filled. Returns 0 or less on failure.
int proc_listpids(uint32_t type, uint32_t typeinfo, void* buffer, int buffersize);

// The executable's path of `pid`, terminated, in at most `buffersize` bytes;
// returns its length, or 0 or less when it cannot be read.
int proc_pidpath(int pid, void* buffer, uint32_t buffersize);
}

#endif
