// How soon ovdebug takes what it waits for, and how still it keeps while
// nothing comes. The built `ovdebug` is started as an editor starts it,
// beside the fake interpreter:
//
//   fake start   the fake interpreter started directly, from its start until
//                a connection to its port is made (what a launch cannot beat)
//   launch       from "launch" written until its answer is read, a fake that
//                listens at once (a new adapter each time)
//   next         from "next" written until the "stopped" event is read
//   idle         the adapter's wake-ups a second (the context switches of all
//                its threads, from /proc/PID/task/*/status) and the share of a
//                processor it used, over a quiet while: before any launch,
//                and at a stop with the interpreter connected
//
// The table gives the median and the 95th percentile of each timed kind in
// milliseconds.
//
//   dap_wait_bench [--smoke] [--count N] [--idle SECONDS] [--ovdebug PATH] [--fake PATH]
//
// --smoke runs a few of each and a short quiet while, to show that the
// program still works; no figure is ever compared with a limit.

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AdapterProcess.h"
#include "AdapterPrograms.h"
#include "Percentile.h"
#include "Socket.h"
#include "SpawnFake.h"

namespace {

using Steady = std::chrono::steady_clock;

const int kDeadlineMs = 30000;

double MsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

struct Row {
  std::string what;
  std::vector<double> ms;
  std::string failure;
};

// A scenario that stops at once and then at each of `steps` positions more
// (lines 1 and 2 of the adapter's script, in turn).
std::string StepScenario(int steps) {
  std::string walk;
  for (int i = 0; i < steps + 2; ++i) walk += (i ? "," : "") + std::to_string(1 + i % 2);
  return "{\"afterHandshake\":\"stop\",\"walk\":[" + walk + "]}";
}

// The fake started directly in the adapter's folder: from its start until
// its port takes a connection.
bool FakeStart(const AdapterProcess& adapter, const std::string& fake, Row& row) {
  int probe = SocketListen("127.0.0.1", 0, 1);
  int port = SocketLocalPort(probe);
  SocketClose(probe);
  pid_t pid = -1;
  Steady::time_point start = Steady::now();
  if (SpawnFake(fake, adapter.Dir() + "/", port, "/dev/null", &pid) != 0) return false;
  int fd = -1;
  while (fd < 0 && MsSince(start) < kDeadlineMs) {
    fd = SocketConnect("127.0.0.1", port, 1000);
    if (fd < 0) usleep(100);
  }
  if (fd >= 0) row.ms.push_back(MsSince(start));
  SocketClose(fd);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return fd >= 0;
}

// One launch through a new adapter.
bool Launch(const std::string& ovdebug, const std::string& fake, Row& row) {
  AdapterProcess adapter(ovdebug, fake, "{\"afterHandshake\":\"wait\"}");
  std::string answer;
  if (!adapter.Started() ||
      !adapter.Response(adapter.Request("initialize", "{\"adapterID\":\"orvane\"}"), answer,
                        kDeadlineMs))
    return false;
  Steady::time_point start = Steady::now();
  bool ok = adapter.Response(adapter.Request("launch", "{\"program\":\"" + adapter.program + "\"}"),
                             answer, kDeadlineMs) &&
            answer.find("\"success\":true") != std::string::npos;
  if (ok) row.ms.push_back(MsSince(start));
  return ok;
}

// The context switches of every thread of `pid` so far.
long long Switches(pid_t pid) {
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  long long total = 0;
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    FILE* f = fopen((tasks + "/" + entry->d_name + "/status").c_str(), "r");
    if (!f) continue;
    char line[256];
    while (fgets(line, sizeof line, f)) {
      if (strncmp(line, "voluntary_ctxt_switches:", 24) == 0) total += atoll(line + 24);
      if (strncmp(line, "nonvoluntary_ctxt_switches:", 27) == 0) total += atoll(line + 27);
    }
    fclose(f);
  }
  closedir(dir);
  return total;
}

// Wake-ups a second and the processor's share (%) over `seconds` of quiet.
std::string Idle(const AdapterProcess& adapter, double seconds) {
  long long switches = Switches(adapter.Pid());
  double cpu = adapter.CpuSeconds();
  Steady::time_point start = Steady::now();
  usleep((useconds_t)(seconds * 1e6));
  double elapsed = MsSince(start) / 1000;
  long long moreSwitches = Switches(adapter.Pid());
  double moreCpu = adapter.CpuSeconds();
  if (switches < 0 || moreSwitches < 0 || cpu < 0 || moreCpu < 0) return "";
  char text[128];
  snprintf(text, sizeof text, "%.1f wake-ups/s, %.2f%% CPU over %.1f s",
           (double)(moreSwitches - switches) / elapsed, 100 * (moreCpu - cpu) / elapsed, elapsed);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 200;
  double idleSeconds = 5;
  AdapterPrograms programs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--smoke") {
      count = 5;
      idleSeconds = 0.5;
    } else if (a == "--count" && i + 1 < argc) {
      count = atoi(argv[++i]);
    } else if (a == "--idle" && i + 1 < argc) {
      idleSeconds = atof(argv[++i]);
    } else if (!programs.Take(argc, argv, i)) {
      fprintf(stderr,
              "usage: dap_wait_bench [--smoke] [--count N] [--idle SECONDS] [--ovdebug PATH] "
              "[--fake PATH]\n");
      return 2;
    }
  }
  if (count < 1) count = 1;
  int launches = std::max(1, std::min(count, 20));

  Row fakeStart{"fake start", {}, ""}, launch{"launch", {}, ""}, next{"next", {}, ""};
  std::string idleBefore, idleStopped;
  {
    AdapterProcess adapter(programs.ovdebug, programs.fake, StepScenario(count));
    std::string answer;
    if (!adapter.Started() ||
        !adapter.Response(adapter.Request("initialize", "{\"adapterID\":\"orvane\"}"), answer,
                          kDeadlineMs)) {
      next.failure = "no adapter";
    } else {
      idleBefore = Idle(adapter, idleSeconds);
      for (int i = 0; i < launches && fakeStart.failure.empty(); ++i)
        if (!FakeStart(adapter, programs.fake, fakeStart))
          fakeStart.failure = "the fake did not listen";
      int seq = adapter.Request("launch", "{\"program\":\"" + adapter.program + "\"}");
      if (!adapter.Response(seq, answer, kDeadlineMs) || !adapter.Event("stopped", kDeadlineMs))
        next.failure = "no stop";
      for (int i = 0; i < count && next.failure.empty(); ++i) {
        Steady::time_point start = Steady::now();
        adapter.Request("next", "{\"threadId\":1}");
        if (!adapter.Event("stopped", kDeadlineMs))
          next.failure = "no stop after next " + std::to_string(i + 1);
        else
          next.ms.push_back(MsSince(start));
      }
      if (next.failure.empty()) idleStopped = Idle(adapter, idleSeconds);
    }
  }
  for (int i = 0; i < launches && launch.failure.empty(); ++i)
    if (!Launch(programs.ovdebug, programs.fake, launch)) launch.failure = "launch failed";

  printf("| what | n | median | p95 |\n");
  printf("|---|---:|---:|---:|\n");
  bool failed = false;
  for (Row* row : {&fakeStart, &launch, &next}) {
    if (row->failure.empty() && row->ms.empty()) row->failure = "not reached";
    if (!row->failure.empty()) {
      failed = true;
      printf("| %s | %zu | - | %s |\n", row->what.c_str(), row->ms.size(), row->failure.c_str());
      continue;
    }
    printf("| %s | %zu | %.2f ms | %.2f ms |\n", row->what.c_str(), row->ms.size(),
           Percentile(row->ms, 0.5), Percentile(row->ms, 0.95));
  }
  printf("| idle, before a launch | | %s | |\n", idleBefore.empty() ? "-" : idleBefore.c_str());
  printf("| idle, at a stop | | %s | |\n", idleStopped.empty() ? "-" : idleStopped.c_str());
  if (idleBefore.empty() || idleStopped.empty()) failed = true;
  return failed ? 1 : 0;
}
