/*
 * Implements the platform operations on Linux: threads and locks, shared libraries, files and
 * folders, and processes. Locks, threads and libraries travel as opaque handles that the caller
 * gives back to the matching release call. Processes are found by walking the numeric folders of
 * /proc, and killing by name builds on that search. Starting a process prepares all its text and
 * pointers before the fork, so that the child only redirects its streams, executes the program or
 * reports why it could not.
 */
#include "PlatformLiunx.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

// An object already in m_pThis is returned as it is, so the first backend asked decides which one
// the process uses.
Platform* PlatformLiunx::GetPlatform() {
  if (!m_pThis) m_pThis = new PlatformLiunx();
  return m_pThis;
}

// Prepares the attribute that NewLock gives to each mutex. Recursive means that a thread may take
// a lock it already holds, and must release it as many times.
PlatformLiunx::PlatformLiunx() {
  ::pthread_mutexattr_init(&m_mutexAttr);
  ::pthread_mutexattr_settype(&m_mutexAttr, PTHREAD_MUTEX_RECURSIVE);
}

void PlatformLiunx::Sleep(int ms) {
  if (ms <= 0) return;
  ::usleep(static_cast<useconds_t>(ms) * 1000);
}

// The key has no destructor, so a value still stored when a thread ends is not released by the
// thread library. A failure gives the largest unsigned value.
unsigned PlatformLiunx::NewLocalFlag() {
  pthread_key_t key;
  if (::pthread_key_create(&key, nullptr) != 0) return static_cast<unsigned>(-1);
  return static_cast<unsigned>(key);
}

void* PlatformLiunx::GetLocalValue(unsigned key) {
  return ::pthread_getspecific(static_cast<pthread_key_t>(key));
}

bool PlatformLiunx::SetLocalValue(unsigned key, void* value) {
  return ::pthread_setspecific(static_cast<pthread_key_t>(key), value) != 0;
}

bool PlatformLiunx::FreeLocalFlag(unsigned key) {
  return ::pthread_key_delete(static_cast<pthread_key_t>(key)) != 0;
}

// The mutex lives on the heap and belongs to the caller, who hands it to FreeLock once no thread
// holds it or waits for it.
void* PlatformLiunx::NewLock() {
  pthread_mutex_t* mutex = new pthread_mutex_t;
  ::pthread_mutex_init(mutex, &m_mutexAttr);
  return mutex;
}

void PlatformLiunx::Lock(void* lock) {
  if (lock) ::pthread_mutex_lock(static_cast<pthread_mutex_t*>(lock));
}

void PlatformLiunx::UnLock(void* lock) {
  if (lock) ::pthread_mutex_unlock(static_cast<pthread_mutex_t*>(lock));
}

void PlatformLiunx::FreeLock(void* lock) {
  if (!lock) return;
  pthread_mutex_t* mutex = static_cast<pthread_mutex_t*>(lock);
  ::pthread_mutex_destroy(mutex);
  delete mutex;
}

void* PlatformLiunx::LoadDll(const char* path, bool addExtension) {
  if (!path) return nullptr;
  std::string name(path);
  if (addExtension) name += ".so";
  return ::dlopen(name.c_str(), RTLD_LAZY);
}

void PlatformLiunx::FreeDll(void* handle) {
  if (handle) ::dlclose(handle);
}

// dlerror clears the message as it returns it: a second call without a new failure in between
// gives an empty string.
std::string PlatformLiunx::GetDllErr() {
  const char* error = ::dlerror();
  return error ? std::string(error) : std::string();
}

void* PlatformLiunx::GetDllFunc(void* handle, const char* name) {
  if (!name) return nullptr;
  return ::dlsym(handle, name);
}

uint32_t PlatformLiunx::GetTickCount() { return static_cast<uint32_t>(GetMonotonicClock()); }

int64_t PlatformLiunx::GetMonotonicClock() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Whole milliseconds, the rest cut off: 5 s and 250900000 ns give 5250.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int PlatformLiunx::access(const char* path) {
  if (!path) return -1;
  return ::access(path, F_OK) == 0 ? 0 : -1;
}

// The process's umask may take bits away from 0755. A folder that already exists gives -1, and
// missing parents are not created.
int PlatformLiunx::mkdir(const char* path) {
  if (!path) return -1;
  return ::mkdir(path, 0755) == 0 ? 0 : -1;
}

bool PlatformLiunx::rmdir(const char* path) {
  if (!path) return false;
  return ::rmdir(path) == 0;
}

// Appends to `out` and leaves earlier entries in place. False means that the folder was null or
// could not be opened; an empty folder gives true.
bool PlatformLiunx::GetDirList(const char* dir, std::vector<DirFile>& out) {
  if (!dir) return false;
  DIR* handle = ::opendir(dir);
  if (!handle) return false;

  std::string prefix(dir);
  // The prefix must end in exactly the "/" that AppendDirEntry relies on when it joins names:
  // "data" and "data\" both become "data/".
  if (!prefix.empty() && (prefix.back() == '/' || prefix.back() == '\\'))
    prefix.back() = '/';
  else
    prefix += '/';

  while (dirent* entry = ::readdir(handle))
    AppendDirEntry(prefix, entry->d_name, entry->d_type, out);
  ::closedir(handle);
  return true;
}

void PlatformLiunx::AppendDirEntry(const std::string& prefix, const char* name, unsigned char type,
                                   std::vector<DirFile>& out) {
  struct stat status;
  bool haveStatus = false;
  if (type == DT_UNKNOWN) {
    // lstat does not follow links, so a symbolic link is left out here just as one listed as
    // DT_LNK is, which matches neither branch below.
    if (::lstat((prefix + name).c_str(), &status) != 0) return;
    haveStatus = true;
    if (S_ISREG(status.st_mode))
      type = DT_REG;
    else if (S_ISDIR(status.st_mode))
      type = DT_DIR;
    else
      return;
  }
  if (type == DT_REG) {
    DirFile file;
    file.name = name;
    // Reuses the status when the type had to be looked up. If lstat fails, for instance because
    // the file has just vanished, the file is still listed, with the size and time of a fresh
    // DirFile.
    if (haveStatus || ::lstat((prefix + name).c_str(), &status) == 0) {
      file.size = static_cast<int64_t>(status.st_size);
      file.mtime = static_cast<int>(status.st_mtime);
    }
    out.push_back(std::move(file));
  } else if (type == DT_DIR) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
    DirFile folder;
    folder.name = name;
    folder.isDir = true;
    out.push_back(std::move(folder));
  }
}

// Gives the pthread_t as a number, or 0 when no thread was started. Each handle needs one
// WaitThreadEnd or one DetachThread, not both, or the ended thread's resources stay allocated.
unsigned long PlatformLiunx::StartThread(ThreadProc proc, void* arg) {
  if (!proc) return 0;
  pthread_t thread;
  if (::pthread_create(&thread, nullptr, proc, arg) != 0) return 0;
  return static_cast<unsigned long>(thread);
}

// The handle is itself the thread's ID: it equals what GetThreadID() returns inside that thread.
unsigned long PlatformLiunx::GetThreadID(unsigned long& handle) { return handle; }

unsigned long PlatformLiunx::GetThreadID() { return static_cast<unsigned long>(::pthread_self()); }

void PlatformLiunx::WaitThreadEnd(unsigned long handle) {
  if (handle) ::pthread_join(static_cast<pthread_t>(handle), nullptr);
}

void PlatformLiunx::DetachThread(unsigned long handle) {
  if (handle) ::pthread_detach(static_cast<pthread_t>(handle));
}

bool PlatformLiunx::GetProcessPath(char* buf, int size) {
  if (!buf || size <= 0) return false;
  buf[0] = '\0';
  char path[PATH_MAX + 1];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) return false;
  path[length] = '\0';
  // Cuts behind the last slash: "/opt/app/bin/tool" becomes "/opt/app/bin/", which needs a `size`
  // of at least 14. If it does not fit, `buf` stays empty.
  if (char* slash = std::strrchr(path, '/')) slash[1] = '\0';
  size_t folderLength = std::strlen(path);
  if (folderLength + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(buf, path, folderLength + 1);
  return true;
}

bool PlatformLiunx::AbsPath(const char* in, char* out, int size) {
  if (!out || size <= 0) return false;
  out[0] = '\0';
  std::string resolved;
  if (!ResolvePath(in, resolved)) return false;
  if (resolved.size() + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(out, resolved.c_str(), resolved.size() + 1);
  return true;
}

int PlatformLiunx::GetProcessID() { return static_cast<int>(::getpid()); }

namespace {

// The errors execv can report, with the line a failing child writes for each.
// Built before the fork: after it the child of a program with several threads
// may not allocate, lock or format.
const int kExecErrors[] = {E2BIG,   EACCES, EFAULT,  EINVAL,       EIO,    EISDIR,
                           ELIBBAD, ELOOP,  EMFILE,  ENAMETOOLONG, ENFILE, ENOENT,
                           ENOEXEC, ENOMEM, ENOTDIR, EPERM,        ETXTBSY};

// write may take only part of the data, so the loop goes on from where it stopped. It runs in the
// forked child and therefore uses nothing but write.
void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<size_t>(written);
  }
}

}  // namespace

// Returns the child's pid as soon as the fork succeeds. A program that cannot be executed shows
// only later, as a line on the child's standard error and exit status 255. The caller has to
// collect the child's status.
int PlatformLiunx::OpenProcess(const char* path, const char* args, bool flag, StartupInfo* info) {
  if (!path) return -1;
  std::vector<std::string> pieces = SplitArgs(args);
  std::vector<char*> argv;
  argv.reserve(pieces.size() + 2);
  argv.push_back(const_cast<char*>(path));
  // These pointers lead into `pieces`, which must stay alive and unchanged until execv has read
  // them.
  for (std::string& piece : pieces) argv.push_back(&piece[0]);
  argv.push_back(nullptr);

  const size_t errorCount = sizeof kExecErrors / sizeof kExecErrors[0];
  std::vector<std::string> reports;
  reports.reserve(errorCount + 1);
  for (size_t i = 0; i < errorCount; ++i)
    reports.push_back(std::string(path) + ": " + std::strerror(kExecErrors[i]) + "\n");
  // The entry behind the table, at index errorCount, serves every error the table does not name.
  reports.push_back(std::string(path) + ": cannot be executed\n");

  StartupInfo redirect;
  if (info) redirect = *info;

  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // -1 leaves a stream as inherited. Standard output goes first, so a stdErr of 1 follows it to
    // its new target. The copies dup2 makes stay open across exec even if the source is marked
    // close-on-exec.
    if (redirect.stdOut != -1) ::dup2(redirect.stdOut, 1);
    if (redirect.stdIn != -1) ::dup2(redirect.stdIn, 0);
    if (redirect.stdErr != -1) ::dup2(redirect.stdErr, 2);
    ::execv(path, argv.data());
    // execv returns only on failure; errno is saved before anything else can change it.
    int error = errno;
    size_t which = errorCount;
    for (size_t i = 0; i < errorCount; ++i) {
      if (kExecErrors[i] == error) which = i;
    }
    WriteAll(2, reports[which].data(), reports[which].size());
    ::_exit(255);
  }
  return static_cast<int>(child);
}

bool PlatformLiunx::KillProcess(unsigned pid, bool flag) {
  // 0 and values that read as negative ids address whole process groups or
  // every process; 1 and the own process are never meant.
  if (pid == 0 || pid == 1 || pid > static_cast<unsigned>(INT_MAX)) return false;
  if (static_cast<pid_t>(pid) == ::getpid()) return false;
  // True means that the signal was sent, not that the process has already ended.
  return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

// A `pid` of 0xFFFFFFFF kills every match, any other value only the match with that pid. The
// result counts the matches, whether or not they were killed, and is 0 when /proc cannot be read.
int PlatformLiunx::KillProcessByName(const char* name, bool flag, unsigned pid) {
  std::vector<unsigned> found;
  GetProcessByName(name, found);
  for (unsigned candidate : found) {
    if (pid == 0xFFFFFFFFu || candidate == pid) KillProcess(candidate, flag);
  }
  return static_cast<int>(found.size());
}

bool PlatformLiunx::ExecutableNameMatches(const char* baseName, const char* name) {
  size_t length = std::strlen(name);
  if (std::strncmp(baseName, name, length) != 0) return false;
  // Equal over `length` characters means that baseName is at least that long, so the index stays
  // inside it. "tool" matches "tool" and "tool (deleted)" but not "toolbox".
  return baseName[length] == '\0' || baseName[length] == ' ';
}

int PlatformLiunx::GetProcessByName(const char* name, std::vector<unsigned>& pids) {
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
      // Stops before the multiplication could overflow: a value above 429496729 has no room for
      // another digit. Names with other characters, such as "self", are not processes by number.
      if (*p < '0' || *p > '9' || value > UINT_MAX / 10) {
        numeric = false;
        break;
      }
      value = value * 10 + static_cast<unsigned long>(*p - '0');
    }
    // The loop can still let through slightly too much: with a 64-bit unsigned long, "4294967299"
    // passes it and is dropped here.
    if (!numeric || value == 0 || value > UINT_MAX) continue;
    std::string link = std::string("/proc/") + id + "/exe";
    ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    // Kernel threads, processes that have ended and those this user may not inspect yield no path
    // and are skipped without failing the search.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof target)) continue;
    target[length] = '\0';
    const char* slash = std::strrchr(target, '/');
    if (!slash) continue;
    if (ExecutableNameMatches(slash + 1, name)) pids.push_back(static_cast<unsigned>(value));
  }
  ::closedir(proc);
  return static_cast<int>(pids.size());
}
