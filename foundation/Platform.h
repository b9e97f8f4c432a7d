// The operating-system services of both programs behind one abstract
// interface. One object per process, created by the backend's first
// GetPlatform and reached through Platform::m_pThis. The order of the
// operations is part of the interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Platform {
 public:
  // One entry of a directory listing.
  struct DirFile {
    std::string name;  // without its folder
    int64_t size = 0;  // bytes; 0 for a folder
    int mtime = 0;     // seconds since the epoch
    bool isDir = false;
  };

  // Standard descriptors for a started process; -1 keeps the inherited one.
  struct StartupInfo {
    int stdIn = -1;
    int stdOut = -1;
    int stdErr = -1;
  };

  typedef void* (*ThreadProc)(void*);

  static Platform* m_pThis;

  virtual void Sleep(int ms) = 0;
  virtual unsigned NewLocalFlag() = 0;
  virtual void* GetLocalValue(unsigned key) = 0;
  // Returns true when setting failed.
  virtual bool SetLocalValue(unsigned key, void* value) = 0;
  // Returns true when deleting failed.
  virtual bool FreeLocalFlag(unsigned key) = 0;
  // Recursive locks.
  virtual void* NewLock() = 0;
  virtual void Lock(void* lock) = 0;
  virtual void UnLock(void* lock) = 0;
  virtual void FreeLock(void* lock) = 0;
  // With `addExtension` the system's shared-library suffix is appended.
  virtual void* LoadDll(const char* path, bool addExtension) = 0;
  virtual void FreeDll(void* handle) = 0;
  virtual std::string GetDllErr() = 0;
  virtual void* GetDllFunc(void* handle, const char* name) = 0;
  // Milliseconds of a monotonic clock, wrapping modulo 2^32.
  virtual uint32_t GetTickCount() = 0;
  // The same milliseconds without wrapping.
  virtual int64_t GetMonotonicClock() = 0;
  virtual int access(const char* path) = 0;
  virtual int mkdir(const char* path) = 0;
  virtual bool rmdir(const char* path) = 0;
  // Appends the regular files and sub-folders of `dir` to `out` (not emptied).
  virtual bool GetDirList(const char* dir, std::vector<DirFile>& out) = 0;
  // Returns the thread's handle, 0 when it cannot be started.
  virtual unsigned long StartThread(ThreadProc proc, void* arg) = 0;
  virtual unsigned long GetThreadID(unsigned long& handle) = 0;
  virtual unsigned long GetThreadID() = 0;
  virtual void WaitThreadEnd(unsigned long handle) = 0;
  virtual void DetachThread(unsigned long handle) = 0;
  // The running executable's folder with its trailing "/". False, leaving
  // "" when size allows, when it cannot be found or does not fit in `size`.
  virtual bool GetProcessPath(char* buf, int size) = 0;
  // The absolute, canonical form of `in`. A path that does not exist yet has
  // its longest existing prefix resolved and the rest normalised lexically.
  // False, leaving "" when size allows, when the result does not fit.
  virtual bool AbsPath(const char* in, char* out, int size) = 0;
  virtual int GetProcessID() = 0;
  // Starts `path` with the arguments cut from `args` (SplitArgs); returns the
  // child's id or -1. A child that cannot execute `path` reports it on its
  // standard error and exits with status 255.
  virtual int OpenProcess(const char* path, const char* args, bool flag, StartupInfo* info) = 0;
  // SIGKILL; refuses 0, 1, the own process and ids that are not positive ints.
  virtual bool KillProcess(unsigned pid, bool flag) = 0;
  // Kills the processes found by name (all when pid is 4294967295, otherwise
  // only `pid` when it is among them); returns the number found.
  virtual int KillProcessByName(const char* name, bool flag, unsigned pid) = 0;
  // Appends the ids of the processes whose executable has this name; the
  // size of `pids` afterwards, or -1 when the process list cannot be read.
  virtual int GetProcessByName(const char* name, std::vector<unsigned>& pids) = 0;

  // The most arguments a started process receives after its path.
  static const int kMaxProcessArgs = 18;

  // Cuts an argument text as OpenProcess does: blanks outside double quotes
  // separate, quotes are dropped, consecutive blanks give empty arguments,
  // at most kMaxProcessArgs arguments are kept.
  static std::vector<std::string> SplitArgs(const char* args);

  // The absolute, canonical form of `in` for AbsPath: realpath when the path
  // exists; otherwise its longest existing prefix through realpath and the
  // rest normalised lexically, so a file not yet saved still gets a stable,
  // distinct path. False (and "") for an empty path or when the current
  // folder cannot be read.
  static bool ResolvePath(const char* in, std::string& out);

 protected:
  Platform() = default;
  ~Platform() = default;  // the one object lives until the process ends
};
