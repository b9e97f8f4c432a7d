/*
 * Checks the Linux platform layer against the real system: it starts and kills children, lists
 * folders, resolves paths and uses threads, locks and libraries. Tests that read a child's output
 * give it the write end of a pipe, close their own copy, read to the end and then reap the child.
 * Others change state that belongs to the whole process, such as the current folder, signal
 * handling or the subreaper setting, and must put it back for the tests that follow. Several calls
 * append to a caller's list or answer true for failure, and the tests pin these habits down.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "ChildProcess.h"
#include "PlatformLinux.h"
#include "TempDir.h"

namespace {

Platform* P() { return PlatformLinux::GetPlatform(); }

TEST(Platform, SingletonIsCreatedOnce) {
  Platform* first = PlatformLinux::GetPlatform();
  // The object is also reachable through the base class, by the same pointer.
  EXPECT_EQ(first, Platform::m_pThis);
  EXPECT_EQ(PlatformLinux::GetPlatform(), first);
}

TEST(Platform, SplitArgs) {
  using V = std::vector<std::string>;
  // A space ends a piece and quotes group text without staying in it. Two spaces in a row give an
  // empty piece. A space at the very end adds nothing after a plain piece, yet adds an empty one
  // after a closing quote.
  struct Case {
    const char* args;
    V expected;
  } cases[] = {
      {"-run -home=\"/a b/\" -code=x.ov", V{"-run", "-home=/a b/", "-code=x.ov"}},
      {"a  b", V{"a", "", "b"}},
      {"a b ", V{"a", "b"}},
      {"\"a\" ", V{"a", ""}},
      {"\"\"", V{""}},
      {"", V{}},
      {nullptr, V{}},
      {"one", V{"one"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Platform::SplitArgs(c.args), c.expected) << c.args;

  // Twenty words go in and w0 to w17 come out: pieces after the eighteenth are dropped without an
  // error.
  std::string twenty;
  V first18;
  for (int i = 0; i < 20; ++i) {
    if (i) twenty += ' ';
    twenty += "w" + std::to_string(i);
    if (i < 18) first18.push_back("w" + std::to_string(i));
  }
  EXPECT_EQ(Platform::SplitArgs(twenty.c_str()), first18);
}

TEST(Platform, OpenProcessPassesArgumentsAndRedirects) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  Platform::StartupInfo info;
  info.stdOut = out[1];
  // printf repeats its format until the arguments run out, so "[a b][c]" shows two arguments, the
  // quoted one undivided.
  int pid = P()->OpenProcess("/usr/bin/printf", "[%s] \"a b\" c", false, &info);
  ASSERT_GT(pid, 0);
  // While this process holds a write end, the pipe never reports its end and ReadAll would wait
  // for ever.
  close(out[1]);
  std::string text = ReadAll(out[0]);
  close(out[0]);
  int status = Reap(pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(text, "[a b][c]");
}

// Starts `path` with `args` through StartProcess, its output into a pipe;
// what it printed.
std::string StartAndRead(const char* path, const std::vector<std::string>& args) {
  return OutputOf([&](int out) {
    Platform::StartupInfo info;
    info.stdOut = out;
    return Platform::StartProcess(path, args, &info);
  });
}

TEST(Platform, StartProcessPassesEveryArgumentAsItIs) {
  using V = std::vector<std::string>;
  // Each pair of brackets in the output is one argument, so an empty one shows as [] and a split
  // one as two pairs. Quotes, backslashes and blanks must come through untouched, since no
  // argument text is built and cut again.
  struct Case {
    V args;  // after printf's format
    const char* printed;
  } cases[] = {
      {V{"-rootpath=/proj/q\"x", "-code=m.ov"}, "[-rootpath=/proj/q\"x][-code=m.ov]"},
      {V{"-code=a\"b.ov"}, "[-code=a\"b.ov]"},
      {V{"\"a b\"", "", " c ", "\\\""}, "[\"a b\"][][ c ][\\\"]"},
      {V{"\xC3\xA9\t\n"}, "[\xC3\xA9\t\n]"},
  };
  for (const Case& c : cases) {
    V args = c.args;
    args.insert(args.begin(), "[%s]");
    EXPECT_EQ(StartAndRead("/usr/bin/printf", args), c.printed) << c.printed;
  }
  // No cut at the number of pieces an argument text is cut into.
  V many = {"%s"};
  std::string all;
  // Twenty-five arguments are more than the eighteen pieces SplitArgs yields. One digit each makes
  // a lost or swapped one visible.
  for (int i = 0; i < 25; ++i) {
    many.push_back(std::to_string(i % 10));
    all += std::to_string(i % 10);
  }
  EXPECT_EQ(StartAndRead("/usr/bin/printf", many), all);
}

// Whatever the starter ignores or blocks, the child begins with every
// signal at its default and none blocked, as /proc shows it after exec.
TEST(Platform, StartProcessGivesTheChildDefaultSignalsAndAnEmptyMask) {
  // Ignored signals and the blocked mask both survive exec, unlike handlers, so the child has to
  // be reset explicitly before its program starts.
  struct sigaction ignore;
  memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  struct sigaction savedPipe, savedUsr1;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &savedPipe), 0);
  ASSERT_EQ(sigaction(SIGUSR1, &ignore, &savedUsr1), 0);
  sigset_t block, savedMask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR2);
  sigaddset(&block, SIGTERM);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &block, &savedMask), 0);

  // grep reads /proc/self/status, which is its own, so the text describes the started program and
  // not this test.
  std::string text = StartAndRead("/bin/grep", {"-E", "^Sig(Ign|Blk):", "/proc/self/status"});
  sigset_t after;
  // One call puts the old mask back and fetches the one StartProcess left behind, which is checked
  // below.
  pthread_sigmask(SIG_SETMASK, &savedMask, &after);
  sigaction(SIGPIPE, &savedPipe, nullptr);
  sigaction(SIGUSR1, &savedUsr1, nullptr);

  EXPECT_EQ(text, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
  // The starter's own mask is as it made it.
  EXPECT_EQ(sigismember(&after, SIGUSR2), 1);
  EXPECT_EQ(sigismember(&after, SIGTERM), 1);
}

TEST(Platform, OpenProcessReportsAProgramThatCannotStart) {
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  Platform::StartupInfo info;
  info.stdErr = err[1];
  int pid = P()->OpenProcess("/nonexistent/ov-program", "x", false, &info);
  // A valid pid comes back even though the program does not exist: the failure happens in the
  // child, which tells of it on its standard error.
  ASSERT_GT(pid, 0);
  close(err[1]);
  std::string text = ReadAll(err[0]);
  close(err[0]);
  int status = Reap(pid);
  ASSERT_TRUE(WIFEXITED(status));
  // The child ends with 255 when exec fails, so a caller learns of it only by reaping.
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(text, std::string("/nonexistent/ov-program: ") + strerror(ENOENT) + "\n");
}

TEST(Platform, KillProcessKillsAChildAndRefusesDangerousIds) {
  int pid = P()->OpenProcess("/bin/sleep", "30", false, nullptr);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(P()->KillProcess(static_cast<unsigned>(pid), false));
  // The child must be reaped before the next kill: until then its pid still exists, and a signal
  // to it would succeed.
  int status = Reap(pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_FALSE(P()->KillProcess(static_cast<unsigned>(pid), false));  // gone

  // As a pid_t, 0 means the caller's own process group, 0xFFFFFFFF becomes -1, every process it
  // may signal, and INT_MAX + 1 turns negative, which names a group. The others are init and this
  // test itself.
  const unsigned refused[] = {0u, 1u, static_cast<unsigned>(getpid()),
                              static_cast<unsigned>(INT_MAX) + 1u, 0xFFFFFFFFu};
  for (unsigned id : refused) EXPECT_FALSE(P()->KillProcess(id, false)) << id;
}

// A child whose starter then ends: asked to end with its parent, it is
// killed as the starter ends; otherwise it runs on. The test takes in the
// orphans (as a subreaper) to see how each one ended.
TEST(Platform, OpenProcessEndsTheChildWithItsParentWhenAsked) {
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) GTEST_SKIP() << "no subreaper here";
  for (bool endWithParent : {true, false}) {
    int ids[2];
    ASSERT_EQ(pipe(ids), 0);
    // The extra process stands between the test and the sleeping child, so that the child's parent
    // can end while the test goes on.
    pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
      Platform::StartupInfo info;
      info.endWithParent = endWithParent;
      int pid = P()->OpenProcess("/bin/sleep", "30", false, &info);
      // _exit leaves without running the test program's own cleanup or flushing its copied
      // buffers. The status is 0 only if the whole pid was written.
      _exit(write(ids[1], &pid, sizeof pid) == sizeof pid ? 0 : 1);
    }
    // Without this, the read below would hang if the starter ended before writing.
    close(ids[1]);
    int pid = 0;
    EXPECT_EQ(read(ids[0], &pid, sizeof pid), (ssize_t)sizeof pid);
    close(ids[0]);
    // Reaping the starter proves that the parent has ended before the child's fate is examined.
    EXPECT_EQ(Reap(starter), 0);
    ASSERT_GT(pid, 0);
    if (!endWithParent) {
      // The parent's end has passed: a signal for it would have been sent.
      int status = 0;
      // With WNOHANG, 0 means a child that has not ended. waitpid can ask about this orphan only
      // because the subreaper setting made it a child of the test.
      EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the child did not run on";
      kill(pid, SIGKILL);
    }
    // In the first round nobody here sends a signal, so SIGKILL can only come from the parent's
    // end; a child left alone would sleep its 30 seconds and exit normally. In the second round it
    // is the kill just above.
    int status = Reap(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << endWithParent;
    EXPECT_EQ(WTERMSIG(status), SIGKILL) << endWithParent;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

std::string OwnExecutableName() {
  char path[PATH_MAX + 1];
  // readlink adds no terminator, hence the extra byte in the buffer. A failure gives -1 and leads
  // to an empty name.
  ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  path[n > 0 ? n : 0] = '\0';
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

TEST(Platform, FindsProcessesByName) {
  std::string self = OwnExecutableName();
  // The 7 is already in the list to show that results are appended. The count includes it: with
  // one process of this name, the answer is 2 and the list holds 7 and that pid.
  std::vector<unsigned> pids{7};
  int count = P()->GetProcessByName(self.c_str(), pids);
  EXPECT_EQ(count, static_cast<int>(pids.size()));
  EXPECT_EQ(pids.front(), 7u);  // not emptied
  EXPECT_NE(std::find(pids.begin(), pids.end(), static_cast<unsigned>(getpid())), pids.end());

  std::vector<unsigned> none;
  // One letter more or one less must find nothing, so names are compared whole and not by prefix.
  EXPECT_EQ(P()->GetProcessByName((self + "x").c_str(), none), 0);
  EXPECT_EQ(P()->GetProcessByName(self.substr(0, self.size() - 1).c_str(), none), 0);

  // Naming the own process with a pid that is not among those found kills
  // nothing but counts them.
  EXPECT_GE(P()->KillProcessByName(self.c_str(), false, 1), 1);
}

TEST(Platform, KillProcessByNameKillsTheNamedChild) {
  TempDir dir;
  // A name of its own, so that nothing else on the machine is touched.
  std::string name = "ovsleep" + std::to_string(getpid());
  std::string copy = dir / name;
  // A copy gives the processes a name of their own, whatever /bin/sleep is called elsewhere.
  ASSERT_EQ(system(("cp /bin/sleep '" + copy + "'").c_str()), 0);
  int a = P()->OpenProcess(copy.c_str(), "30", false, nullptr);
  int b = P()->OpenProcess(copy.c_str(), "30", false, nullptr);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // Wait until both children run the copied program.
  std::vector<unsigned> pids;
  // Until exec, a new child still runs the test's own executable and is not found under this name.
  // The loop waits at most 500 times 10 ms, about five seconds.
  for (int i = 0; i < 500 && pids.size() < 2; ++i) {
    // GetProcessByName appends, so without clearing, one child found twice would count as two.
    pids.clear();
    P()->GetProcessByName(name.c_str(), pids);
    if (pids.size() < 2) usleep(10000);
  }
  ASSERT_EQ(pids.size(), 2u);
  // The answer counts the processes found, 2, though only the one with the given pid is killed.
  EXPECT_EQ(P()->KillProcessByName(name.c_str(), false, static_cast<unsigned>(a)), 2);
  EXPECT_EQ(WTERMSIG(Reap(a)), SIGKILL);
  // The largest unsigned value stands for every process of the name. a has been reaped by now, so
  // b alone is counted.
  EXPECT_EQ(P()->KillProcessByName(name.c_str(), false, 0xFFFFFFFFu), 1);
  EXPECT_EQ(WTERMSIG(Reap(b)), SIGKILL);
}

TEST(Platform, ExecutableNameMatches) {
  // Linux adds " (deleted)" to the link in /proc once the program's file is removed or replaced,
  // so a running process must still match then. Anything else after the name makes it another
  // program.
  struct Case {
    const char* base;
    bool matches;
  } cases[] = {
      {"ovls", true}, {"ovls (deleted)", true}, {"ovlsx", false}, {"ovl", false}, {"", false}};
  for (const Case& c : cases)
    EXPECT_EQ(Platform::ExecutableNameMatches(c.base, "ovls"), c.matches) << c.base;
}

std::vector<std::string> Names(const std::vector<Platform::DirFile>& list) {
  std::vector<std::string> names;
  // The slash marks folders, so one list of strings checks both name and kind; sorting is needed
  // because directory order is not fixed.
  for (const Platform::DirFile& f : list) names.push_back(f.name + (f.isDir ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Platform, GetDirList) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  {
    std::ofstream file(dir / "a.ov");
    file << "12345";
  }
  ASSERT_EQ(symlink((dir / "a.ov").c_str(), (dir / "link.ov").c_str()), 0);
  ASSERT_EQ(symlink((dir / "sub").c_str(), (dir / "linkdir").c_str()), 0);
  // The links and the pipe must be missing from the list: only regular files and real folders are
  // reported, and links are not followed.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);

  const std::string spellings[] = {dir.path(), dir.path() + "/", dir.path() + "\\"};
  for (int i = 0; i < 2; ++i) {
    std::vector<Platform::DirFile> list;
    ASSERT_TRUE(P()->GetDirList(spellings[i].c_str(), list)) << spellings[i];
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.ov", "sub/"})) << spellings[i];
    for (const Platform::DirFile& f : list) {
      if (!f.isDir) {
        EXPECT_EQ(f.size, 5);
        EXPECT_GT(f.mtime, 0);
      }
    }
  }
  // The entry put in beforehand stays and two are added, which makes 3.
  std::vector<Platform::DirFile> list(1);
  list[0].name = "kept";
  ASSERT_TRUE(P()->GetDirList(spellings[0].c_str(), list));
  EXPECT_EQ(list.size(), 3u);
  EXPECT_FALSE(P()->GetDirList((dir / "missing").c_str(), list));
}

TEST(Platform, EntriesOfUnreportedKindAreExamined) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  { std::ofstream(dir / "a.ov") << "123"; }
  ASSERT_EQ(symlink((dir / "a.ov").c_str(), (dir / "link.ov").c_str()), 0);
  std::vector<Platform::DirFile> list;
  const char* names[] = {"a.ov", "sub", "link.ov", ".", "..", "missing"};
  // Some file systems report no kind, so DT_UNKNOWN makes the entry's own path be looked up. The
  // folder is passed with its slash. The link, the dot entries and the missing name add nothing
  // and raise no error.
  for (const char* name : names) Platform::AppendDirEntry(dir.path() + "/", name, DT_UNKNOWN, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "a.ov");
  EXPECT_FALSE(list[0].isDir);
  EXPECT_EQ(list[0].size, 3);
  EXPECT_EQ(list[1].name, "sub");
  EXPECT_TRUE(list[1].isDir);
}

TEST(Platform, GetDirListHandlesNamesBeyondAnyFixedBuffer) {
  TempDir dir;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The deep folder is addressed relative to the temporary one, which leaves its path just short
  // enough for system calls.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // A relative folder of nearly 4000 bytes holding an entry of 250: together
  // longer than any path buffer of 4096 bytes.
  std::string relative;
  // Nineteen names of 205 bytes with 18 slashes make 3913 bytes; a slash and the entry's 250 bring
  // the whole to 4164.
  for (int i = 0; i < 19; ++i) {
    relative += (i ? "/" : "") + std::string(205, static_cast<char>('a' + i));
    ASSERT_EQ(mkdir(relative.c_str(), 0755), 0);
  }
  int folder = open(relative.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  std::string name(250, 'f');
  // The file is created relative to the open folder because its full path would be too long for
  // open.
  int file = openat(folder, name.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  close(file);
  close(folder);
  std::vector<Platform::DirFile> list;
  bool ok = P()->GetDirList(relative.c_str(), list);
  // The old folder is restored before the result is asserted, since a failed ASSERT leaves the
  // test at once.
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_TRUE(ok);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, name);
  EXPECT_FALSE(list[0].isDir);
}

TEST(Platform, GetProcessPathHonoursItsSize) {
  char buf[4096];
  ASSERT_TRUE(P()->GetProcessPath(buf, sizeof buf));
  std::string folder(buf);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  char own[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", own, PATH_MAX);
  ASSERT_GT(n, 0);
  own[n] = '\0';
  // rfind limited to position 0 tests whether the executable's path starts with the folder.
  EXPECT_EQ(std::string(own).rfind(folder, 0), 0u);

  // The text and its terminator fit exactly, the smallest size that may succeed.
  std::vector<char> exact(folder.size() + 1, 'x');
  EXPECT_TRUE(P()->GetProcessPath(exact.data(), static_cast<int>(exact.size())));
  EXPECT_EQ(std::string(exact.data()), folder);

  // The buffer is larger than the size passed on, so its byte just past that size can show an
  // overrun. The size lacks room for the terminator, so the call fails and leaves an empty string.
  std::vector<char> small(folder.size() + 4, 'x');
  EXPECT_FALSE(P()->GetProcessPath(small.data(), static_cast<int>(folder.size())));
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(small[folder.size()], 'x');  // nothing written past the size
}

TEST(Platform, AbsPath) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "real").c_str(), 0755), 0);
  { std::ofstream(dir / "real/saved.ov") << "x"; }
  ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);

  char out[4096];
  ASSERT_TRUE(P()->AbsPath((dir / "link/saved.ov").c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), dir / "real/saved.ov");

  // Documents not saved yet: the existing prefix is resolved, the rest kept.
  ASSERT_TRUE(P()->AbsPath((dir / "link/new1.ov").c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), dir / "real/new1.ov");
  // "gone" does not exist, yet the ".." after it still cancels it, and the "." disappears.
  ASSERT_TRUE(P()->AbsPath((dir / "link/./gone/../new2.ov").c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), dir / "real/new2.ov");
  // Both missing folders are cancelled by the two "..", and the trailing slash is dropped.
  ASSERT_TRUE(P()->AbsPath((dir / "link/a/b/../../c/").c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), dir / "real/c");
  // More steps up than there are folders stop at the root.
  ASSERT_TRUE(P()->AbsPath((dir / "link/../../../../../../../x").c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), "/x");

  // Relative paths start from the current folder.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir((dir / "link").c_str()), 0);
  bool ok = P()->AbsPath("unsaved.ov", out, sizeof out);
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(out), dir / "real/unsaved.ov");

  // The size is honoured.
  std::string expected = dir / "real/saved.ov";
  std::vector<char> small(expected.size() + 4, 'x');
  // One byte short for the terminator: the call refuses rather than cutting the path, which would
  // name another file.
  EXPECT_FALSE(P()->AbsPath(expected.c_str(), small.data(), static_cast<int>(expected.size())));
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(small[expected.size()], 'x');
  EXPECT_TRUE(P()->AbsPath(expected.c_str(), small.data(), static_cast<int>(expected.size() + 1)));
  EXPECT_EQ(std::string(small.data()), expected);

  // An empty path is refused and not taken for the current folder; the earlier result in the
  // buffer is cleared.
  EXPECT_FALSE(P()->AbsPath("", out, sizeof out));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(P()->AbsPath(nullptr, out, sizeof out));
}

TEST(Platform, ResolvePathOfAVeryLongPathIsLinear) {
  // A client's URI or an import name may be megabytes long; the longest
  // existing prefix must not be searched prefix by prefix.
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "real").c_str(), 0755), 0);
  ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
  std::string tail;
  // This makes 600,000 bytes of components below a folder that does not exist, so the search can
  // end at "gone". The link before it is still resolved.
  for (int i = 0; i < 300000; ++i) tail += "/a";
  std::string out;
  ASSERT_TRUE(Platform::ResolvePath((dir / "link/gone" + tail).c_str(), out));
  EXPECT_EQ(out, dir / "real/gone" + tail);

  // Every prefix exists up to the last component; the text is longer than
  // any path a system call takes.
  std::string climb = dir / "real";
  // Each round adds 8 bytes and returns to the same folder, 1,600,000 bytes in all, so the path
  // can't be handed to the system in one piece.
  for (int i = 0; i < 200000; ++i) climb += "/../real";
  ASSERT_TRUE(Platform::ResolvePath((climb + "/new.ov").c_str(), out));
  EXPECT_EQ(out, dir / "real/new.ov");
  ASSERT_TRUE(Platform::ResolvePath((climb + "/b/../c").c_str(), out));
  EXPECT_EQ(out, dir / "real/c");
}

void* RecordThreadId(void* arg) {
  *static_cast<unsigned long*>(arg) = PlatformLinux::GetPlatform()->GetThreadID();
  return nullptr;
}

// Lock waits if the lock is still held elsewhere, so an unlock that is missing shows as a test
// that hangs, not as a failed check.
void* TryLock(void* lock) {
  Platform* p = PlatformLinux::GetPlatform();
  p->Lock(lock);
  p->UnLock(lock);
  return lock;
}

TEST(Platform, ThreadsLocksAndKeys) {
  unsigned long seen = 0;
  unsigned long handle = P()->StartThread(RecordThreadId, &seen);
  ASSERT_NE(handle, 0u);
  // The thread writes into a local variable of this test, so it must have ended before seen is
  // read.
  P()->WaitThreadEnd(handle);
  EXPECT_EQ(P()->GetThreadID(handle), seen);
  EXPECT_NE(P()->GetThreadID(), seen);

  void* lock = P()->NewLock();
  P()->Lock(lock);
  P()->Lock(lock);  // recursive
  // A recursive lock is free only after as many unlocks as locks; with one fewer, the thread below
  // would wait for ever.
  P()->UnLock(lock);
  P()->UnLock(lock);
  handle = P()->StartThread(TryLock, lock);  // free again: the thread gets it
  P()->WaitThreadEnd(handle);
  P()->FreeLock(lock);

  unsigned key = P()->NewLocalFlag();
  int value = 0;
  EXPECT_EQ(P()->GetLocalValue(key), nullptr);
  EXPECT_FALSE(P()->SetLocalValue(key, &value));  // false means success
  EXPECT_EQ(P()->GetLocalValue(key), &value);
  // Once freed, the key is no longer valid, and that is what makes the two calls after it fail.
  EXPECT_FALSE(P()->FreeLocalFlag(key));
  // Failures answer true.
  EXPECT_TRUE(P()->SetLocalValue(key, &value));
  EXPECT_TRUE(P()->FreeLocalFlag(key));
}

TEST(Platform, FoldersClocksAndLibraries) {
  TempDir dir;
  std::string sub = dir / "made";
  EXPECT_EQ(P()->access(sub.c_str()), -1);
  EXPECT_EQ(P()->mkdir(sub.c_str()), 0);
  EXPECT_EQ(P()->access(sub.c_str()), 0);
  // An existing folder is an error here, so a caller who only needs it to exist has to allow for
  // -1.
  EXPECT_EQ(P()->mkdir(sub.c_str()), -1);
  struct stat st;
  ASSERT_EQ(stat(sub.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_TRUE(P()->rmdir(sub.c_str()));
  EXPECT_FALSE(P()->rmdir(sub.c_str()));

  int64_t before = P()->GetMonotonicClock();
  uint32_t tick = P()->GetTickCount();
  P()->Sleep(2);
  EXPECT_GE(P()->GetMonotonicClock(), before + 2);
  // The tick is the low 32 bits of the millisecond clock. Unsigned subtraction stays right across
  // a wrap: from 0xFFFFFFFE to 3 is 5.
  EXPECT_LT(tick - static_cast<uint32_t>(before), 60000u);  // the same clock, wrapped
  EXPECT_EQ(P()->GetProcessID(), static_cast<int>(getpid()));

  // With true, ".so" is added to the name, as the error text shows.
  EXPECT_EQ(P()->LoadDll((dir / "nothing").c_str(), true), nullptr);
  std::string error = P()->GetDllErr();
  EXPECT_NE(error.find("nothing.so"), std::string::npos) << error;
  // Reading the error also clears it, so it must be fetched once and kept.
  EXPECT_EQ(P()->GetDllErr(), "");  // none pending
  // The name is far longer than a file name may be, so loading fails, but the error must still
  // hold all of it with its ending: the path is not cut on the way.
  std::string longName(3000, 'l');
  EXPECT_EQ(P()->LoadDll((dir / longName).c_str(), true), nullptr);
  EXPECT_NE(P()->GetDllErr().find(longName + ".so"), std::string::npos);

  // With false the name is used as given, which a versioned name such as libc.so.6 needs.
  void* libc = P()->LoadDll("libc.so.6", false);
  ASSERT_NE(libc, nullptr);
  EXPECT_NE(P()->GetDllFunc(libc, "strlen"), nullptr);
  EXPECT_EQ(P()->GetDllFunc(libc, "ov_no_such_symbol"), nullptr);
  P()->FreeDll(libc);
}

}  // namespace
