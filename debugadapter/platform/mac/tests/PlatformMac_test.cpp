// PlatformMac's logic on this machine: the macOS calls come from the Linux
// stand-in, whose hooks replace the executable path, the clock and the
// process list where a test needs answers this machine would not give.
#include "PlatformMac.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "ChildProcess.h"
#include "MacSystemHooks.h"
#include "TempDir.h"

namespace {

Platform* P() { return PlatformMac::GetPlatform(); }

// Every test leaves the stand-in answering from this machine again.
class PlatformMacTest : public ::testing::Test {
 protected:
  // The hooks are global to the test program, so an answer left in place would reach the next
  // test. TearDown also runs after a failed ASSERT has returned early from the test body.
  void TearDown() override { macsystem::Reset(); }
};

TEST_F(PlatformMacTest, IsTheProcessPlatform) {
  Platform* first = PlatformMac::GetPlatform();
  EXPECT_EQ(first, Platform::m_pThis);
  EXPECT_EQ(PlatformMac::GetPlatform(), first);
  EXPECT_NE(dynamic_cast<PlatformMac*>(first), nullptr);
}

TEST_F(PlatformMacTest, ProcessPathMustFitWithItsTerminator) {
  // The size limit applies to the whole path, not to the folder that is returned: the folder has
  // 25 characters, yet a buffer of 32 bytes is refused.
  const std::string path = "/Applications/Orvane/bin/ovdebug";  // 32 bytes
  macsystem::SetExecutablePath(path);
  struct Case {
    int size;
    bool ok;
    const char* expected;
  } cases[] = {
      {static_cast<int>(path.size()), false, "untouched"},
      {static_cast<int>(path.size()) + 1, false, "untouched"},  // exact fit
      {static_cast<int>(path.size()) + 2, true, "/Applications/Orvane/bin/"},
      {1024, true, "/Applications/Orvane/bin/"},
  };
  for (const Case& c : cases) {
    // One byte more than the size passed on, filled with 'x', so the marker text below is what a
    // refused call must leave behind.
    std::vector<char> buffer(static_cast<size_t>(c.size) + 1, 'x');
    std::strcpy(buffer.data(), "untouched");
    EXPECT_EQ(P()->GetProcessPath(buffer.data(), c.size), c.ok) << c.size;
    EXPECT_STREQ(buffer.data(), c.expected) << c.size;
  }

  macsystem::SetExecutablePath("ovdebug");  // no folder: the path stays whole
  char buffer[64];
  EXPECT_TRUE(P()->GetProcessPath(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "ovdebug");
}

TEST_F(PlatformMacTest, ProcessPathOfThisMachineIsTheExecutablesFolder) {
  char expected[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", expected, PATH_MAX);
  ASSERT_GT(n, 0);
  // readlink writes no terminator; the array has one byte more than the length it was given, which
  // leaves room for this one.
  expected[n] = '\0';
  // Cuts behind the last slash, which stays: the folder is expected with its trailing '/'.
  strrchr(expected, '/')[1] = '\0';
  char buffer[PATH_MAX + 1];
  ASSERT_TRUE(P()->GetProcessPath(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, expected);
}

TEST_F(PlatformMacTest, TickCountFollowsTheTimebaseAndWraps) {
  // The number of milliseconds after which the 32-bit tick count starts again at 0, while the
  // 64-bit clock goes on: wrap + 5 ms gives 5 in the one and wrap + 5 in the other. The first case
  // shows that fractions are dropped, 1234567890 ns being 1234 ms. In the last, 2e16 ticks times
  // 1000 is 2e19, more than 64 bits hold, and the expected 2e13 ms leaves 2632269824 modulo 2^32.
  const uint64_t wrap = 1ull << 32;
  struct Case {
    uint32_t numer, denom;
    uint64_t ticks;
    uint32_t ticksMs;
    int64_t clockMs;
  } cases[] = {
      {1, 1, 1234567890ull, 1234, 1234},
      {125, 3, 3000000ull, 125, 125},                         // 3e6 ticks of 125/3 ns
      {1, 1, (wrap + 5) * 1000000ull, 5, int64_t(wrap + 5)},  // past 2^32 ms
      {1, 1, (wrap - 1) * 1000000ull, 0xFFFFFFFFu, int64_t(wrap - 1)},
      // Ticks times numer beyond 64 bits still give the right milliseconds.
      {1000, 1, 20000000000000000ull, 2632269824u, int64_t(20000000000000ull)},
  };
  for (const Case& c : cases) {
    macsystem::SetTimebase(c.numer, c.denom);
    macsystem::SetClockTicks(c.ticks);
    EXPECT_EQ(P()->GetTickCount(), c.ticksMs) << c.ticks;
    EXPECT_EQ(P()->GetMonotonicClock(), c.clockMs) << c.ticks;
  }
}

TEST_F(PlatformMacTest, TickCountAdvancesWithTheRealClock) {
  uint32_t before = P()->GetTickCount();
  P()->Sleep(30);
  // Unsigned subtraction gives the right difference even when the count wraps between the two
  // readings.
  uint32_t elapsed = P()->GetTickCount() - before;
  EXPECT_GE(elapsed, 25u);
  EXPECT_LT(elapsed, 5000u);
}

TEST_F(PlatformMacTest, ProcessesByNameFromTheSystemList) {
  macsystem::SetProcesses({
      {0, "/usr/bin/orvane"},  // zero ids are skipped
      {41, "/opt/orvane/orvane"},
      {42, "/opt/other/orvane"},  // adjacent, same name
      {42, "/opt/other/orvane"},  // listed twice: counted once
      {43, "/opt/orvane/orvane (deleted)"},
      {44, "orvane"},  // no folder: skipped
      {45, ""},        // unreadable: skipped
      {46, "/opt/orvane/orvanex"},
      {47, "/opt/orvane/orvan"},
  });
  // The 7 stands for ids already in the vector: the call must append behind it. The expected 4 is
  // the length of the whole vector, the 7 included, not the number of processes found.
  std::vector<unsigned> pids{7};
  EXPECT_EQ(P()->GetProcessByName("orvane", pids), 4);
  // Names must match in full, so "orvanex" and "orvan" stay out, while the " (deleted)" that Linux
  // adds to the link of a removed executable does not hide process 43.
  EXPECT_EQ(pids, (std::vector<unsigned>{7, 41, 42, 43}));

  macsystem::SetProcesses({});
  std::vector<unsigned> none;
  EXPECT_EQ(P()->GetProcessByName("orvane", none), 0);
}

TEST_F(PlatformMacTest, FindsItselfInTheMachinesProcessList) {
  char path[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  ASSERT_GT(n, 0);
  path[n] = '\0';
  std::vector<unsigned> pids;
  // The count is ignored, since other processes may run an executable of the same name; only this
  // test's own id has to be there.
  P()->GetProcessByName(strrchr(path, '/') + 1, pids);
  EXPECT_NE(std::find(pids.begin(), pids.end(), static_cast<unsigned>(getpid())), pids.end());
}

TEST_F(PlatformMacTest, LoadDllAddsTheDylibExtension) {
  TempDir dir;
  const char* library = "/lib/x86_64-linux-gnu/libm.so.6";
  // The test needs a real shared library to copy, so it is skipped where this one is not found.
  if (access(library, R_OK) != 0) GTEST_SKIP() << "no " << library;
  ASSERT_EQ(system(("cp " + std::string(library) + " '" + (dir / "libov.dylib") + "'").c_str()), 0);

  void* handle = P()->LoadDll((dir / "libov").c_str(), true);
  ASSERT_NE(handle, nullptr) << P()->GetDllErr();
  // "cos" comes from the copied math library, so finding it shows that the handle is that of
  // libov.dylib.
  EXPECT_NE(P()->GetDllFunc(handle, "cos"), nullptr);
  P()->FreeDll(handle);

  // Only libov.dylib exists in the folder, so the bare name must fail; this shows that the suffix
  // is added on request only.
  EXPECT_EQ(P()->LoadDll((dir / "libov").c_str(), false), nullptr);
  EXPECT_NE(P()->GetDllErr().find("libov"), std::string::npos);
  EXPECT_EQ(P()->LoadDll((dir / "libnone").c_str(), true), nullptr);
  // The error names the file that was tried, here with the suffix added.
  EXPECT_NE(P()->GetDllErr().find("libnone.dylib"), std::string::npos);
}

// Starts printf with `args` after the format "[%s]" and returns what it printed.
std::string PrintArgs(const std::string& args) {
  // printf repeats its format until the arguments are used up, so each argument comes out in its
  // own brackets and the output shows where the command line was split.
  return OutputOf([&](int out) {
    Platform::StartupInfo info;
    info.stdOut = out;
    return P()->OpenProcess("/usr/bin/printf", ("[%s] " + args).c_str(), false, &info);
  });
}

TEST_F(PlatformMacTest, OpenProcessPassesTheInterpretersCommandLine) {
  // The format takes one piece; the rest are the four arguments.
  EXPECT_EQ(PrintArgs("-run \"-rootpath=/home/u/my scripts/\" -code=a.ov -debugport=5678"),
            "[-run][-rootpath=/home/u/my scripts/][-code=a.ov][-debugport=5678]");

  std::string many;
  // With the format in front, the command line has 26 pieces; the numbers 17 to 24 must not reach
  // the program.
  for (int i = 0; i < 25; ++i) many += (i ? " " : "") + std::to_string(i);
  // 18 pieces: the format and 0 to 16.
  EXPECT_EQ(PrintArgs(many), "[0][1][2][3][4][5][6][7][8][9][10][11][12][13][14][15][16]");
}

TEST_F(PlatformMacTest, StartProcessPassesTheInterpretersArgumentsAsTheyAre) {
  std::string text = OutputOf([](int out) {
    Platform::StartupInfo info;
    info.stdOut = out;
    // StartProcess takes the arguments as a list, so a quote inside one is an ordinary character,
    // whereas in OpenProcess's command line quotes group words and disappear.
    return Platform::StartProcess(
        "/usr/bin/printf", {"[%s]", "-run", "-rootpath=/p/q\"x", "-code=a\"b.ov", "-debugport=1"},
        &info);
  });
  EXPECT_EQ(text, "[-run][-rootpath=/p/q\"x][-code=a\"b.ov][-debugport=1]");
}

TEST_F(PlatformMacTest, KillsAndReapsAStartedChild) {
  // The child would sleep for 30 seconds, so an end by SIGKILL can only come from the kill below.
  int pid = P()->OpenProcess("/bin/sleep", "30", false, nullptr);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(P()->KillProcess(static_cast<unsigned>(pid), false));
  int status = Reap(pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // The test's own process must be refused; a signal sent to it would end the test program here.
  EXPECT_FALSE(P()->KillProcess(static_cast<unsigned>(getpid()), false));
}

TEST_F(PlatformMacTest, LocksAreRecursive) {
  void* lock = P()->NewLock();
  P()->Lock(lock);
  // A lock that is not recursive would block here for good. Two locks need two unlocks before
  // another thread can take it.
  P()->Lock(lock);
  P()->UnLock(lock);
  P()->UnLock(lock);
  // Free again: another thread can take it at once.
  struct Arg {
    void* lock;
    bool taken = false;
  } arg{lock};
  unsigned long thread = P()->StartThread(
      [](void* a) -> void* {
        Arg* arg = static_cast<Arg*>(a);
        // The attempt has to come from another thread, because a recursive mutex lets its owner in
        // again. Trying rather than locking turns a lock still held into a failed check instead of
        // a hang.
        arg->taken = pthread_mutex_trylock(static_cast<pthread_mutex_t*>(arg->lock)) == 0;
        if (arg->taken) pthread_mutex_unlock(static_cast<pthread_mutex_t*>(arg->lock));
        return nullptr;
      },
      &arg);
  ASSERT_NE(thread, 0ul);
  // The thread works on arg, which lives on this stack, and on the lock, so it must have ended
  // before the result is read and the lock freed.
  P()->WaitThreadEnd(thread);
  EXPECT_TRUE(arg.taken);
  P()->FreeLock(lock);
}

TEST_F(PlatformMacTest, ThreadIdOfTheHandleIsTheIdTheThreadSees) {
  struct Arg {
    unsigned long seen = 0;
  } arg;
  unsigned long handle = P()->StartThread(
      [](void* a) -> void* {
        static_cast<Arg*>(a)->seen = PlatformMac::GetPlatform()->GetThreadID();
        return nullptr;
      },
      &arg);
  ASSERT_NE(handle, 0ul);
  P()->WaitThreadEnd(handle);
  // The id is asked for after the thread has ended, so it must still be found from the handle
  // then.
  EXPECT_EQ(P()->GetThreadID(handle), arg.seen);
  EXPECT_NE(P()->GetThreadID(), arg.seen);
}

TEST_F(PlatformMacTest, ThreadLocalValues) {
  unsigned key = P()->NewLocalFlag();
  int value = 3;
  // False is the answer for success here: the value just set is read back on the next line.
  EXPECT_FALSE(P()->SetLocalValue(key, &value));
  EXPECT_EQ(P()->GetLocalValue(key), &value);
  EXPECT_FALSE(P()->FreeLocalFlag(key));
}

TEST_F(PlatformMacTest, DirListHasFilesAndFoldersButNoLinks) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  { std::ofstream(dir / "a.ov") << "12345"; }
  ASSERT_EQ(symlink((dir / "a.ov").c_str(), (dir / "link.ov").c_str()), 0);

  std::vector<Platform::DirFile> list(1);
  list[0].name = "kept";
  ASSERT_TRUE(P()->GetDirList(dir.path().c_str(), list));
  // The kept entry, a.ov and sub make three; link.ov is left out although it points to a listed
  // file. The entries are indexed below, so a wrong count has to stop the test.
  ASSERT_EQ(list.size(), 3u);
  // A folder is listed in no fixed order, so the new entries are sorted by name; the sort starts
  // behind the kept entry to show that it stays first.
  std::sort(list.begin() + 1, list.end(),
            [](const Platform::DirFile& a, const Platform::DirFile& b) { return a.name < b.name; });
  EXPECT_EQ(list[0].name, "kept");
  EXPECT_EQ(list[1].name, "a.ov");
  EXPECT_FALSE(list[1].isDir);
  EXPECT_EQ(list[1].size, 5);
  EXPECT_GT(list[1].mtime, 0);
  EXPECT_EQ(list[2].name, "sub");
  EXPECT_TRUE(list[2].isDir);
  EXPECT_EQ(list[2].size, 0);

  std::vector<Platform::DirFile> again;
  ASSERT_TRUE(P()->GetDirList((dir.path() + "/").c_str(), again));
  EXPECT_EQ(again.size(), 2u);
  EXPECT_FALSE(P()->GetDirList((dir / "missing").c_str(), again));
}

TEST_F(PlatformMacTest, AbsPathHonoursItsSize) {
  TempDir dir;
  std::string expected = dir.path();
  // Exactly the path and its terminator: this size must be enough, and one byte less must fail and
  // leave an empty string.
  std::vector<char> out(expected.size() + 1);
  EXPECT_TRUE(P()->AbsPath(dir.path().c_str(), out.data(), static_cast<int>(out.size())));
  EXPECT_EQ(std::string(out.data()), expected);
  EXPECT_FALSE(P()->AbsPath(dir.path().c_str(), out.data(), static_cast<int>(out.size()) - 1));
  EXPECT_STREQ(out.data(), "");
}

TEST_F(PlatformMacTest, MakesAndRemovesFolders) {
  TempDir dir;
  std::string sub = dir / "made";
  // The results differ in kind: access and mkdir give 0 for success, as the POSIX calls do, while
  // rmdir gives true.
  EXPECT_EQ(P()->access(sub.c_str()), -1);
  EXPECT_EQ(P()->mkdir(sub.c_str()), 0);
  EXPECT_EQ(P()->access(sub.c_str()), 0);
  EXPECT_TRUE(P()->rmdir(sub.c_str()));
  EXPECT_FALSE(P()->rmdir(sub.c_str()));
  EXPECT_EQ(P()->GetProcessID(), static_cast<int>(getpid()));
}

}  // namespace
