// Round trips through ovdebug to the interpreter and back. The built
// `ovdebug` is started as an editor starts it, beside the fake interpreter,
// which stops at once; then, one request at a time, each answered before
// the next is written:
//
//   stackTrace   a stack query each (a new frame id each time)
//   evaluate     a value query each: N different expressions, so that
//                none is answered from the adapter's cache
//   variables    a value query each: the N children of one Map, each sent
//                without its contents, so that listing it fetches it
//
// The time of a request runs from its first byte written until the last
// byte of its answer read; the table gives the median and the 95th
// percentile of each kind in milliseconds, and the time all of them took.
//
//   dap_roundtrip_bench [--smoke] [--count N] [--ovdebug PATH] [--fake PATH]
//
// --smoke runs ten of each, to show that the program still works; no
// figure is ever compared with a limit.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AdapterProcess.h"
#include "AdapterPrograms.h"
#include "Percentile.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kDeadlineMs = 30000;

// Values at the stop: "v0".."vN-1" are numbers; "m" is a Map whose N
// entries are Maps sent without their contents, which the fake gives
// whole under their access paths "m<0>".."m<N-1>".
std::string Scenario(int count) {
  std::string values, entries;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    values += "\"v" + n + "\":" + n + ",\"m<" + n + ">\":{\"map\":[[1,\"k\"," + n + "]]},";
    if (i > 0) entries += ",";
    entries += "[" + n + ",\"k" + n + "\",{\"map\":[[1,\"k\"," + n + "]],\"contents\":false}]";
  }
  return "{\"afterHandshake\":\"stop\",\"values\":[{" + values + "\"m\":{\"map\":[" + entries +
         "]}}]}";
}

// The first "id" of an answer, or 0.
int FirstId(const std::string& answer) {
  size_t at = answer.find("\"id\":");
  return at == std::string::npos ? 0 : atoi(answer.c_str() + at + 5);
}

// Every "variablesReference" above 0 of an answer, in order.
std::vector<int> References(const std::string& answer) {
  static const char kKey[] = "\"variablesReference\":";
  std::vector<int> out;
  for (size_t at = answer.find(kKey); at != std::string::npos; at = answer.find(kKey, at + 1)) {
    int reference = atoi(answer.c_str() + at + sizeof kKey - 1);
    if (reference > 0) out.push_back(reference);
  }
  return out;
}

struct Row {
  const char* request;
  std::vector<double> ms;
  double totalSeconds = 0;
  std::string failure;
};

// Times one request and its answer; false when no answer came.
bool Timed(AdapterProcess& adapter, Row& row, const char* command, const std::string& arguments,
           std::string& answer) {
  Clock::time_point start = Clock::now();
  bool ok = adapter.Response(adapter.Request(command, arguments), answer, kDeadlineMs) &&
            answer.find("\"success\":true") != std::string::npos;
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  row.ms.push_back(ms);
  row.totalSeconds += ms / 1000;
  if (!ok) row.failure = std::string("no answer to ") + command;
  return ok;
}

std::vector<Row> Measure(int count, const std::string& ovdebug, const std::string& fake) {
  std::vector<Row> rows = {
      {"stackTrace", {}, 0, ""}, {"evaluate", {}, 0, ""}, {"variables", {}, 0, ""}};
  AdapterProcess adapter(ovdebug, fake, Scenario(count));
  if (!adapter.Started() || !adapter.LaunchStopped(kDeadlineMs)) {
    rows[0].failure = "no stop";
    return rows;
  }
  std::string answer;
  int frameId = 0;
  for (int i = 0; i < count; ++i) {
    if (!Timed(adapter, rows[0], "stackTrace", "{\"threadId\":1}", answer)) return rows;
    frameId = FirstId(answer);
  }
  // All in the frame last listed: another frame would empty the cache and
  // the references.
  std::string frame = ",\"frameId\":" + std::to_string(frameId) + "}";
  for (int i = 0; i < count; ++i)
    if (!Timed(adapter, rows[1], "evaluate",
               "{\"expression\":\"v" + std::to_string(i) + "\"" + frame, answer))
      return rows;
  // The Map and its entries come in one reply each, untimed; each entry is
  // then fetched by its own "variables".
  if (!adapter.Response(adapter.Request("evaluate", "{\"expression\":\"m\"" + frame), answer,
                        kDeadlineMs) ||
      AdapterProcess::VariablesReference(answer) <= 0 ||
      !adapter.Response(
          adapter.Request("variables",
                          "{\"variablesReference\":" +
                              std::to_string(AdapterProcess::VariablesReference(answer)) + "}"),
          answer, kDeadlineMs)) {
    rows[2].failure = "no Map";
    return rows;
  }
  std::vector<int> children = References(answer);
  if ((int)children.size() != count) {
    rows[2].failure = "the Map has " + std::to_string(children.size()) + " entries that expand";
    return rows;
  }
  for (int reference : children)
    if (!Timed(adapter, rows[2], "variables",
               "{\"variablesReference\":" + std::to_string(reference) + "}", answer))
      return rows;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  AdapterPrograms programs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--smoke") {
      count = 10;
    } else if (a == "--count" && i + 1 < argc) {
      count = atoi(argv[++i]);
    } else if (!programs.Take(argc, argv, i)) {
      fprintf(stderr,
              "usage: dap_roundtrip_bench [--smoke] [--count N] [--ovdebug PATH] [--fake PATH]\n");
      return 2;
    }
  }
  if (count < 1) count = 1;
  printf("| request | n | median | p95 | all |\n");
  printf("|---|---:|---:|---:|---:|\n");
  bool failed = false;
  for (Row& row : Measure(count, programs.ovdebug, programs.fake)) {
    if (row.failure.empty() && row.ms.empty()) row.failure = "not reached";
    if (!row.failure.empty()) {
      failed = true;
      printf("| %s | %zu | - | - | %s |\n", row.request, row.ms.size(), row.failure.c_str());
      continue;
    }
    printf("| %s | %zu | %.2f ms | %.2f ms | %.2f s |\n", row.request, row.ms.size(),
           Percentile(row.ms, 0.5), Percentile(row.ms, 0.95), row.totalSeconds);
  }
  return failed ? 1 : 0;
}
