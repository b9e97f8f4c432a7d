// The operating-system services of both programs behind one interface. One
// object per process, created by the backend's first GetPlatform and reached
// through Platform::m_pThis. The order of the operations is part of the
// interface. Both backends are POSIX systems: what they do alike is defined
// here once (PlatformPosix.cpp), and each backend overrides only what its
// system does differently (the shared-library suffix, the clock, the
// executable's path and the process list).
#pragma once

#include <pthread.h>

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
    // On Linux the child asks for SIGKILL when the thread that started it
    // ends (with its process, however that ends), and ends at once when
    // that thread has ended already; elsewhere this has no effect.
    bool endWithParent = false;
  };

  typedef void* (*ThreadProc)(void*);

  static Platform* m_pThis;

  virtual void Sleep(int ms);
  virtual unsigned NewLocalFlag();
  virtual void* GetLocalValue(unsigned key);
  // Returns true when setting failed.
  virtual bool SetLocalValue(unsigned key, void* value);
  // Returns true when deleting failed.
  virtual bool FreeLocalFlag(unsigned key);
  // Recursive locks.
  virtual void* NewLock();
  virtual void Lock(void* lock);
  virtual void UnLock(void* lock);
  virtual void FreeLock(void* lock);
  // With `addExtension` the system's shared-library suffix is appended.
  virtual void* LoadDll(const char* path, bool addExtension) = 0;
  virtual void FreeDll(void* handle);
  virtual std::string GetDllErr();
  virtual void* GetDllFunc(void* handle, const char* name);
  // Milliseconds of a monotonic clock, wrapping modulo 2^32.
  virtual uint32_t GetTickCount() = 0;
  // The same milliseconds without wrapping.
  virtual int64_t GetMonotonicClock() = 0;
  virtual int access(const char* path);
  virtual int mkdir(const char* path);
  virtual bool rmdir(const char* path);
  // Appends the regular files and sub-folders of `dir` to `out` (not emptied).
  virtual bool GetDirList(const char* dir, std::vector<DirFile>& out);
  // Returns the thread's handle, 0 when it cannot be started.
  virtual unsigned long StartThread(ThreadProc proc, void* arg);
  virtual unsigned long GetThreadID(unsigned long& handle);
  virtual unsigned long GetThreadID();
  virtual void WaitThreadEnd(unsigned long handle);
  virtual void DetachThread(unsigned long handle);
  // The running executable's folder with its trailing "/". False, leaving
  // "" when size allows, when it cannot be found or does not fit in `size`.
  virtual bool GetProcessPath(char* buf, int size) = 0;
  // The absolute, canonical form of `in`. A path that does not exist yet has
  // its longest existing prefix resolved and the rest normalised lexically.
  // False, leaving "" when size allows, when the result does not fit.
  virtual bool AbsPath(const char* in, char* out, int size);
  virtual int GetProcessID();
  // Starts `path` with the arguments cut from `args` (SplitArgs), as
  // StartProcess does.
  virtual int OpenProcess(const char* path, const char* args, bool flag, StartupInfo* info);
  // SIGKILL; refuses 0, 1, the own process and ids that are not positive ints.
  virtual bool KillProcess(unsigned pid, bool flag);
  // Kills the processes found by name (all when pid is 4294967295, otherwise
  // only `pid` when it is among them); returns the number found.
  virtual int KillProcessByName(const char* name, bool flag, unsigned pid);
  // Appends the ids of the processes whose executable has this name; the
  // size of `pids` afterwards, or -1 when the process list cannot be read.
  virtual int GetProcessByName(const char* name, std::vector<unsigned>& pids) = 0;

  // The most arguments a started process receives after its path.
  static const int kMaxProcessArgs = 18;

  // Cuts an argument text as OpenProcess does: blanks outside double quotes
  // separate, quotes are dropped, consecutive blanks give empty arguments,
  // at most kMaxProcessArgs arguments are kept.
  static std::vector<std::string> SplitArgs(const char* args);

  // Starts `path` with `args` after it, each one argument of the child byte
  // for byte, however it is quoted; returns the child's id or -1. The child
  // begins as a program started from a shell does: every signal at its
  // default disposition, none blocked (whatever the caller ignores or
  // blocks). A child that cannot execute `path` reports it on its standard
  // error and exits with status 255. Everything the child needs is built
  // before the fork: the child of a program with several threads may not
  // allocate, lock or format.
  static int StartProcess(const char* path, const std::vector<std::string>& args,
                          const StartupInfo* info);

  // The absolute, canonical form of `in` for AbsPath: realpath when the path
  // exists; otherwise its longest existing prefix through realpath and the
  // rest normalised lexically, so a file not yet saved still gets a stable,
  // distinct path. False (and "") for an empty path or when the current
  // folder cannot be read.
  static bool ResolvePath(const char* in, std::string& out);

  // Appends the entry `name` of the folder whose path ends in `prefix` (with
  // its "/") when it is a regular file or a folder other than "." and "..".
  // `type` is the kind the listing reports (a DT_ value); DT_UNKNOWN, which
  // some file systems give, is settled with lstat. Links and every other kind
  // are skipped.
  static void AppendDirEntry(const std::string& prefix, const char* name, unsigned char type,
                             std::vector<DirFile>& out);

  // Whether the base name of an executable's path names the process `name`:
  // it begins with `name`, followed by its end or a blank (Linux shows a
  // deleted executable as "path (deleted)").
  static bool ExecutableNameMatches(const char* baseName, const char* name);

 protected:
  Platform();
  ~Platform() = default;  // the one object lives until the process ends

 private:
  pthread_mutexattr_t m_mutexAttr;  // recursive: every lock NewLock makes uses it
};
