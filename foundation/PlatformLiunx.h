// The Linux backend of the platform layer. Its members named like POSIX
// calls hide them; the implementation reaches the system's with "::".
#pragma once

#include <pthread.h>

#include "Platform.h"

class PlatformLiunx : public Platform {
 public:
  // The process's platform object, created on the first call. Call it once
  // at start-up before any other thread exists.
  static Platform* GetPlatform();

  void Sleep(int ms) override;
  unsigned NewLocalFlag() override;
  void* GetLocalValue(unsigned key) override;
  bool SetLocalValue(unsigned key, void* value) override;
  bool FreeLocalFlag(unsigned key) override;
  void* NewLock() override;
  void Lock(void* lock) override;
  void UnLock(void* lock) override;
  void FreeLock(void* lock) override;
  void* LoadDll(const char* path, bool addExtension) override;
  void FreeDll(void* handle) override;
  std::string GetDllErr() override;
  void* GetDllFunc(void* handle, const char* name) override;
  uint32_t GetTickCount() override;
  int64_t GetMonotonicClock() override;
  int access(const char* path) override;
  int mkdir(const char* path) override;
  bool rmdir(const char* path) override;
  bool GetDirList(const char* dir, std::vector<DirFile>& out) override;
  unsigned long StartThread(ThreadProc proc, void* arg) override;
  unsigned long GetThreadID(unsigned long& handle) override;
  unsigned long GetThreadID() override;
  void WaitThreadEnd(unsigned long handle) override;
  void DetachThread(unsigned long handle) override;
  bool GetProcessPath(char* buf, int size) override;
  bool AbsPath(const char* in, char* out, int size) override;
  int GetProcessID() override;
  int OpenProcess(const char* path, const char* args, bool flag, StartupInfo* info) override;
  bool KillProcess(unsigned pid, bool flag) override;
  int KillProcessByName(const char* name, bool flag, unsigned pid) override;
  int GetProcessByName(const char* name, std::vector<unsigned>& pids) override;

  // Appends the entry `name` of the folder whose path ends in `prefix` (with
  // its "/") when it is a regular file or a folder other than "." and "..".
  // `type` is the kind the listing reports (a DT_ value); DT_UNKNOWN, which
  // some file systems give, is settled with lstat.
  static void AppendDirEntry(const std::string& prefix, const char* name, unsigned char type,
                             std::vector<DirFile>& out);

  // Whether the base name of an executable's path (as /proc shows it) names
  // the process `name`: it begins with `name`, followed by its end or a blank
  // (the kernel shows a deleted executable as "path (deleted)").
  static bool ExecutableNameMatches(const char* baseName, const char* name);

 private:
  PlatformLiunx();

  pthread_mutexattr_t m_mutexAttr;
};
