// How fast the interpreter's output reaches the editor through ovdebug. A
// child process writes a given amount to a pipe, as a script that prints
// does; the adapter's own output path forwards it: the session's poll, run
// by a worker thread that wakes when the pipe has something, exactly as in
// ovdebug, turns what the pipe holds into "output" events, written to a pipe that an "editor"
// thread reads to the end. Each row gives the time from the child's start until the editor has read
// the last event, the rate, and the resident memory of this process (VmRSS, sampled every 5 ms)
// before the row and at its highest during it.
//
//   output_bench [--smoke] [--mb N]
//
// --smoke writes 1 MB per row, to show that the program still works; no
// figure is ever compared with a limit.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DapMessage.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "MsgThread.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "output_bench: %s\n", what);
  exit(1);
}

// The resident memory of this process in MB.
double ResidentMb() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) kb = atof(line + 6);
  fclose(f);
  return kb / 1024;
}

// The worker: the adapter's wait on the interpreter's output, and nothing
// else.
class Worker : public MsgThread {
 public:
  void OnStart() override {}
  void OnEnd() override {}
  void OnMsg(MsgBuffer*) override {}
  int WatchedDescriptors(struct pollfd* fds, int room) override {
    return g_DebugSession.WatchedDescriptors(fds, room);
  }
  void OnWake() override {
    g_DebugSession.Poll();
    // Every writer has closed and all was forwarded: the pipe is closed.
    if (SessionProcess().StdoutPipe() < 0 && !forwarded) {
      fflush(g_pAdapterOutput);
      forwarded = true;
    }
  }
  std::atomic<bool> forwarded{false};
};

struct Row {
  const char* what;
  size_t write;       // bytes per write of the child
  const char* piece;  // what the child prints, again and again
};

struct Result {
  double seconds;
  double rssBefore, rssPeak;
  size_t editorBytes;
};

Result Run(const Row& row, size_t total) {
  int child[2], editor[2];
  // The interpreter's pipe as the adapter makes it.
  if (!OpenOutputPipe(child) || pipe(editor) != 0) Fail("pipe");
  FILE* adapterOut = fdopen(editor[1], "w");
  if (!adapterOut) Fail("fdopen");
  FILE* savedOut = g_pAdapterOutput;
  g_pAdapterOutput = adapterOut;

  size_t editorBytes = 0;
  std::thread reader([&] {
    std::vector<char> buffer(1 << 16);
    for (;;) {
      ssize_t n = read(editor[0], buffer.data(), buffer.size());
      if (n <= 0) break;
      editorBytes += (size_t)n;
    }
  });

  const double rssBefore = ResidentMb();
  const Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    close(child[0]);
    // What the child prints: the piece repeated, cut into writes of `write`.
    std::string text;
    while (text.size() < total) text += row.piece;
    text.resize(total);
    for (size_t at = 0; at < text.size();) {
      size_t n = std::min(row.write, text.size() - at);
      ssize_t w = write(child[1], text.data() + at, n);
      if (w <= 0) _exit(1);
      at += (size_t)w;
    }
    _exit(0);
  }
  close(child[1]);
  SessionProcess().AttachOutput(child[0], -1);

  Worker worker;
  worker.Start();
  double rssPeak = rssBefore;
  while (!worker.forwarded) {
    rssPeak = std::max(rssPeak, ResidentMb());
    usleep(5000);
  }
  worker.Stop();
  fclose(adapterOut);  // the editor reads to the end
  reader.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  waitpid(pid, nullptr, 0);
  close(editor[0]);
  g_pAdapterOutput = savedOut;
  return {seconds, rssBefore, rssPeak, editorBytes};
}

}  // namespace

int main(int argc, char* argv[]) {
  size_t mb = 10;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--smoke") {
      mb = 1;
    } else if (a == "--mb" && i + 1 < argc) {
      mb = (size_t)atoi(argv[++i]);
    } else {
      fprintf(stderr, "usage: output_bench [--smoke] [--mb N]\n");
      return 2;
    }
  }
  const Row rows[] = {
      {"64 KiB writes of ASCII lines", 65536, "a line of output that a script prints, in ASCII\n"},
      {"80-byte writes of ASCII lines", 80,
       "a line of output that a script prints, in ASCII, some eighty bytes long.......\n"},
      {"64 KiB writes of \"\xE2\x82\xAC\" (cut inside characters)", 65536, "\xE2\x82\xAC"},
  };
  const size_t total = mb * 1000 * 1000;
  printf("%-50s %8s %8s %9s %10s %10s %10s\n", "child writes", "MB", "seconds", "MB/s", "editor MB",
         "RSS MB", "peak MB");
  for (const Row& row : rows) {
    Result r = Run(row, total);
    printf("%-50s %8zu %8.3f %9.1f %10.1f %10.1f %10.1f\n", row.what, mb, r.seconds,
           (double)total / 1e6 / r.seconds, (double)r.editorBytes / 1e6, r.rssBefore, r.rssPeak);
    fflush(stdout);
  }
  return 0;
}
