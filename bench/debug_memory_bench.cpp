// Memory and time of ovdebug against the size of what the interpreter sends.
// The built `ovdebug` is started as an editor starts it, beside the fake
// interpreter, which stops at once and answers with crafted replies of the
// sizes asked for:
//
//   stack, empty texts   a stack reply of frames of 4 bytes (each text's
//                        length 0, which reads as an empty text)
//   stack, minimal       a stack reply of well-formed frames with empty
//                        texts (19 bytes each)
//   array of nulls       "evaluate" of an Array of values without a body
//                        (8 bytes each), then "variables" on it
//   deep maps            "evaluate" of Maps nested in Maps (44 bytes a
//                        level), then "variables" on the outer one
//
// Each row is one fresh adapter. The time runs from the first byte of the
// request written until the last byte of its answer read (both requests for
// the values); the memory is the adapter's peak resident memory (VmHWM)
// after the answer less its resident memory before the request.
//
//   debug_memory_bench [--smoke] [--sizes MiB,MiB..] [--only TEXT] [--ovdebug PATH]
//                      [--fake PATH]
//
// --only keeps the rows whose reply's name contains TEXT.
// --smoke runs tiny sizes once, to show that the program still works; no
// figure is ever compared with a limit.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AdapterProcess.h"
#include "AdapterPrograms.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kDeadlineMs = 300000;

enum Shape { STACK_EMPTY_TEXTS, STACK_MINIMAL, ARRAY_OF_NULLS, DEEP_MAPS };

struct ShapeInfo {
  const char* name;
  long long bytesPerItem;
};

const ShapeInfo kShapes[] = {
    {"stack, empty texts", 4},
    {"stack, minimal frames", 19},
    {"array of nulls", 8},
    {"deep maps", 44},
};

struct Row {
  long long received = 0;  // payload bytes of the reply
  long long answered = 0;  // bytes of the DAP answers
  double seconds = 0;
  double cpuSeconds = -1;  // the adapter's
  long long peakBytes = -1;
  std::string failure;
};

std::string Scenario(Shape shape, long long items, long long* received) {
  std::string head = "{\"afterHandshake\":\"stop\",";
  switch (shape) {
    case STACK_EMPTY_TEXTS:
      *received = 4 + 4 * items;
      return head + "\"rawStack\":{\"frame\":\"00000000\",\"repeat\":" + std::to_string(items) +
             "}}";
    case STACK_MINIMAL:
      *received = 4 + 19 * items;
      return head + "\"rawStack\":{\"frame\":\"0100000000 0100000000 00000000 0100000000\"," +
             "\"repeat\":" + std::to_string(items) + "}}";
    case ARRAY_OF_NULLS:
      // Tag, flag, "Array", block length, count, the items.
      *received = 8 + 10 + 4 + 4 + 8 * items;
      return head + "\"values\":[{\"v\":{\"array\":[null],\"repeat\":" + std::to_string(items) +
             "}}]}";
    case DEEP_MAPS:
      *received = 44 * items + 12;
      return head + "\"values\":[{\"v\":{\"deep\":" + std::to_string(items) +
             ",\"leaf\":1,\"of\":\"Map\"}}]}";
  }
  return head + "}";
}

// The "id" of the first stack frame, or of nothing (0).
int FirstFrameId(const std::string& answer) {
  size_t at = answer.find("\"id\":");
  return at == std::string::npos ? 0 : atoi(answer.c_str() + at + 5);
}

Row Measure(Shape shape, long long payloadBytes, const std::string& ovdebug,
            const std::string& fake) {
  Row row;
  long long items = payloadBytes / kShapes[shape].bytesPerItem;
  AdapterProcess adapter(ovdebug, fake, Scenario(shape, items, &row.received));
  if (!adapter.Started() || !adapter.LaunchStopped(30000)) {
    row.failure = "no stop";
    return row;
  }
  std::string answer;
  int frameId = 0;
  if (shape == ARRAY_OF_NULLS || shape == DEEP_MAPS) {
    // The frame the values are evaluated in: a stack of one frame.
    int seq = adapter.Request("stackTrace", "{\"threadId\":1}");
    if (!adapter.Response(seq, answer, kDeadlineMs)) {
      row.failure = "no stack";
      return row;
    }
    frameId = FirstFrameId(answer);
  }
  long long before = adapter.Resident();
  double cpuBefore = adapter.CpuSeconds();
  Clock::time_point start = Clock::now();
  bool ok;
  if (shape == STACK_EMPTY_TEXTS || shape == STACK_MINIMAL) {
    ok = adapter.Response(adapter.Request("stackTrace", "{\"threadId\":1}"), answer, kDeadlineMs);
    row.answered = (long long)answer.size();
  } else {
    ok = adapter.Response(adapter.Request("evaluate", "{\"expression\":\"v\",\"frameId\":" +
                                                          std::to_string(frameId) + "}"),
                          answer, kDeadlineMs);
    row.answered = (long long)answer.size();
    int reference = AdapterProcess::VariablesReference(answer);
    ok = ok && reference > 0 &&
         adapter.Response(adapter.Request("variables", "{\"variablesReference\":" +
                                                           std::to_string(reference) + "}"),
                          answer, kDeadlineMs);
    row.answered += (long long)answer.size();
  }
  row.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  long long peak = adapter.Peak();
  double cpuAfter = adapter.CpuSeconds();
  if (cpuBefore >= 0 && cpuAfter >= 0) row.cpuSeconds = cpuAfter - cpuBefore;
  if (!ok) {
    int status = adapter.Close();
    row.failure = WIFSIGNALED(status)
                      ? std::string("adapter ended by ") + strsignal(WTERMSIG(status))
                      : "no answer";
    return row;
  }
  if (peak >= 0 && before >= 0) row.peakBytes = peak - before;
  return row;
}

std::vector<double> ParseList(const char* text) {
  std::vector<double> out;
  for (const char* p = text; *p;) {
    out.push_back(atof(p));
    const char* comma = strchr(p, ',');
    if (!comma) break;
    p = comma + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<double> sizes = {1, 4, 8};
  AdapterPrograms programs;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--smoke") {
      sizes = {1.0 / 64};
    } else if (a == "--sizes" && i + 1 < argc) {
      sizes = ParseList(argv[++i]);
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (!programs.Take(argc, argv, i)) {
      fprintf(stderr,
              "usage: debug_memory_bench [--smoke] [--sizes MiB,..] [--only TEXT] "
              "[--ovdebug PATH] [--fake PATH]\n");
      return 2;
    }
  }
  printf(
      "| reply | received | answered | time | s per MB | adapter CPU | peak memory | "
      "bytes per byte |\n");
  printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  bool failed = false;
  for (int shape = STACK_EMPTY_TEXTS; shape <= DEEP_MAPS; ++shape) {
    if (!strstr(kShapes[shape].name, only.c_str())) continue;
    for (double mib : sizes) {
      long long bytes = (long long)(mib * 1024 * 1024);
      Row row = Measure((Shape)shape, bytes, programs.ovdebug, programs.fake);
      double mb = row.received / 1e6;
      if (!row.failure.empty()) {
        failed = true;
        printf("| %s | %.2f MB | - | %.2f s | - | - | %s | - |\n", kShapes[shape].name, mb,
               row.seconds, row.failure.c_str());
      } else {
        printf("| %s | %.2f MB | %.1f MB | %.3f s | %.3f | %.2f s | %.1f MB | %.1f |\n",
               kShapes[shape].name, mb, row.answered / 1e6, row.seconds, row.seconds / mb,
               row.cpuSeconds, row.peakBytes / 1e6, (double)row.peakBytes / row.received);
      }
      fflush(stdout);
    }
  }
  return failed ? 1 : 0;
}
