// The operations both backends carry out with the same POSIX calls. Members
// named like POSIX calls hide them; the system's are reached with "::".
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "Platform.h"

Platform::Platform() {
  ::pthread_mutexattr_init(&m_mutexAttr);
  ::pthread_mutexattr_settype(&m_mutexAttr, PTHREAD_MUTEX_RECURSIVE);
}

void Platform::Sleep(int ms) {
  if (ms <= 0) return;
  ::usleep(static_cast<useconds_t>(ms) * 1000);
}

unsigned Platform::NewLocalFlag() {
  pthread_key_t key;
  if (::pthread_key_create(&key, nullptr) != 0) return static_cast<unsigned>(-1);
  return static_cast<unsigned>(key);
}

void* Platform::GetLocalValue(unsigned key) {
  return ::pthread_getspecific(static_cast<pthread_key_t>(key));
}

bool Platform::SetLocalValue(unsigned key, void* value) {
  return ::pthread_setspecific(static_cast<pthread_key_t>(key), value) != 0;
}

bool Platform::FreeLocalFlag(unsigned key) {
  return ::pthread_key_delete(static_cast<pthread_key_t>(key)) != 0;
}

void* Platform::NewLock() {
  pthread_mutex_t* mutex = new pthread_mutex_t;
  ::pthread_mutex_init(mutex, &m_mutexAttr);
  return mutex;
}

void Platform::Lock(void* lock) {
  if (lock) ::pthread_mutex_lock(static_cast<pthread_mutex_t*>(lock));
}

void Platform::UnLock(void* lock) {
  if (lock) ::pthread_mutex_unlock(static_cast<pthread_mutex_t*>(lock));
}

void Platform::FreeLock(void* lock) {
  if (!lock) return;
  pthread_mutex_t* mutex = static_cast<pthread_mutex_t*>(lock);
  ::pthread_mutex_destroy(mutex);
  delete mutex;
}

void Platform::FreeDll(void* handle) {
  if (handle) ::dlclose(handle);
}

std::string Platform::GetDllErr() {
  const char* error = ::dlerror();
  return error ? std::string(error) : std::string();
}

void* Platform::GetDllFunc(void* handle, const char* name) {
  if (!name) return nullptr;
  return ::dlsym(handle, name);
}

int Platform::access(const char* path) {
  if (!path) return -1;
  return ::access(path, F_OK) == 0 ? 0 : -1;
}

int Platform::mkdir(const char* path) {
  if (!path) return -1;
  return ::mkdir(path, 0755) == 0 ? 0 : -1;
}

bool Platform::rmdir(const char* path) {
  if (!path) return false;
  return ::rmdir(path) == 0;
}

bool Platform::GetDirList(const char* dir, std::vector<DirFile>& out) {
  if (!dir) return false;
  DIR* handle = ::opendir(dir);
  if (!handle) return false;

  std::string prefix(dir);
  if (!prefix.empty() && (prefix.back() == '/' || prefix.back() == '\\'))
    prefix.back() = '/';
  else
    prefix += '/';

  while (dirent* entry = ::readdir(handle))
    AppendDirEntry(prefix, entry->d_name, entry->d_type, out);
  ::closedir(handle);
  return true;
}

// pthread_t is an integer on Linux and a pointer on macOS; reinterpret_cast
// converts either to and from the handle.
unsigned long Platform::StartThread(ThreadProc proc, void* arg) {
  if (!proc) return 0;
  pthread_t thread;
  if (::pthread_create(&thread, nullptr, proc, arg) != 0) return 0;
  return reinterpret_cast<unsigned long>(thread);
}

unsigned long Platform::GetThreadID(unsigned long& handle) { return handle; }

unsigned long Platform::GetThreadID() { return reinterpret_cast<unsigned long>(::pthread_self()); }

void Platform::WaitThreadEnd(unsigned long handle) {
  if (handle) ::pthread_join(reinterpret_cast<pthread_t>(handle), nullptr);
}

void Platform::DetachThread(unsigned long handle) {
  if (handle) ::pthread_detach(reinterpret_cast<pthread_t>(handle));
}

bool Platform::AbsPath(const char* in, char* out, int size) {
  if (!out || size <= 0) return false;
  out[0] = '\0';
  std::string resolved;
  if (!ResolvePath(in, resolved)) return false;
  if (resolved.size() + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(out, resolved.c_str(), resolved.size() + 1);
  return true;
}

int Platform::GetProcessID() { return static_cast<int>(::getpid()); }

namespace {

// The errors execv can report, with the line a failing child writes for each.
const int kExecErrors[] = {E2BIG,   EACCES, EFAULT,  EINVAL,       EIO,    EISDIR,
                           ELIBBAD, ELOOP,  EMFILE,  ENAMETOOLONG, ENFILE, ENOENT,
                           ENOEXEC, ENOMEM, ENOTDIR, EPERM,        ETXTBSY};

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<size_t>(written);
  }
}

// In a child between fork and exec: every signal back to its default
// disposition (an ignored one would stay ignored across exec), then none
// blocked. Only async-signal-safe calls.
void RestoreSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  ::sigemptyset(&action.sa_mask);
  // SIGKILL, SIGSTOP and the signals the C library keeps to itself refuse
  // the change: the first two cannot be ignored, and exec makes a caught
  // signal default.
  for (int number = 1; number < NSIG; ++number) ::sigaction(number, &action, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

int Platform::OpenProcess(const char* path, const char* args, bool flag, StartupInfo* info) {
  return StartProcess(path, SplitArgs(args), info);
}

int Platform::StartProcess(const char* path, const std::vector<std::string>& args,
                           const StartupInfo* info) {
  if (!path) return -1;
  // execv takes the pointers without writing through them.
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(path));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const size_t errorCount = sizeof kExecErrors / sizeof kExecErrors[0];
  std::vector<std::string> reports;
  reports.reserve(errorCount + 1);
  for (size_t i = 0; i < errorCount; ++i)
    reports.push_back(std::string(path) + ": " + std::strerror(kExecErrors[i]) + "\n");
  reports.push_back(std::string(path) + ": cannot be executed\n");

  StartupInfo redirect;
  if (info) redirect = *info;

  // No handler of this process runs in the child before its signals are
  // its own: every signal waits, blocked, until then.
  sigset_t all, previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  [[maybe_unused]] pid_t parent = ::getpid();
  pid_t child = ::fork();
  if (child == 0) {
#if defined(__linux__)
    // A parent that died between the fork and the request sends nothing:
    // the child has been handed to another process by then.
    if (redirect.endWithParent) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::kill(::getpid(), SIGKILL);
    }
#endif
    if (redirect.stdOut != -1) ::dup2(redirect.stdOut, 1);
    if (redirect.stdIn != -1) ::dup2(redirect.stdIn, 0);
    if (redirect.stdErr != -1) ::dup2(redirect.stdErr, 2);
    RestoreSignals();
    ::execv(path, argv.data());
    int error = errno;
    size_t which = errorCount;
    for (size_t i = 0; i < errorCount; ++i) {
      if (kExecErrors[i] == error) which = i;
    }
    WriteAll(2, reports[which].data(), reports[which].size());
    ::_exit(255);
  }
  int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (child < 0) {
    errno = forkError;
    return -1;
  }
  return static_cast<int>(child);
}

bool Platform::KillProcess(unsigned pid, bool flag) {
  // 0 and values that read as negative ids address whole process groups or
  // every process; 1 and the own process are never meant.
  if (pid == 0 || pid == 1 || pid > static_cast<unsigned>(INT_MAX)) return false;
  if (static_cast<pid_t>(pid) == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

int Platform::KillProcessByName(const char* name, bool flag, unsigned pid) {
  std::vector<unsigned> found;
  GetProcessByName(name, found);
  for (unsigned candidate : found) {
    if (pid == 0xFFFFFFFFu || candidate == pid) KillProcess(candidate, flag);
  }
  return static_cast<int>(found.size());
}
