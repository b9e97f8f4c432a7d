// What the fake interpreter does in one run, read from the scenario file
// beside the script (README.md describes the format).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Json.h"

namespace fake {

enum FaultKind {
  FAULT_NONE,
  FAULT_NO_HELLO,
  FAULT_READY_BEFORE_HELLO,
  FAULT_BYTE_AT_A_TIME,
  FAULT_HUGE_LENGTH,
  FAULT_NEGATIVE_LENGTH,
  FAULT_CLOSE_MID_FRAME,
  FAULT_STOP_BEFORE_REPLY,
  FAULT_WITHHOLD_REPLY,
  FAULT_STOP_ANSWERING,
  FAULT_LATE_REPLY,
  FAULT_HELD_REPLY,
  FAULT_DOUBLE_REPLY,
  FAULT_OTHER_KIND_REPLY,
  FAULT_UNSOLICITED_REPLIES,
  FAULT_STRAY_VALUES,
  FAULT_LATE_DUPLICATE,
  FAULT_CUT_REPLY,
  FAULT_UNKNOWN_FRAMES,
  FAULT_REPEAT_STOP,
  FAULT_PACED_REPLIES,
};

struct Fault {
  FaultKind kind = FAULT_NONE;
  bool atHello = false;  // the frame faults: on the hello, not on a reply
  int on = 1;            // the query (1 for the first) whose reply it hits
  int delayMs = 3000;    // a late reply, or one held among paced ones
  int paceMs = 250;      // paced replies: the time between two
  int count = 1000;      // frames of a flood
};

struct Scenario {
  std::string hello = "orvane";
  std::string ready = "ready";
  int startDelayMs = 0;
  std::string startStdout, startStderr;
  std::string afterHandshake = "wait";  // "wait", "run" or "stop"
  std::vector<int> walk;
  int thread = 1;
  int exitCode = 0;
  // Ignores SIGTERM, SIGHUP and SIGINT, and stays after its connection
  // has ended: only SIGKILL ends it (or kIdleMs).
  bool lingers = false;
  std::string log;  // the log file's path
  Fault fault;
  // The parsed file; the members below point into it.
  JsonRoot root;
  JsonObject* steps = nullptr;   // line -> {"next"|"stepIn"|"stepOut": line}
  JsonObject* output = nullptr;  // line -> {"stdout", "stderr"}
  JsonObject* stops = nullptr;   // line -> {"frames", "values", "thread"}
  JsonObject* values = nullptr;  // per stack level: expression -> value
  JsonObject* frames = nullptr;  // frames of a stop without its own
};

// Reads `path` (a missing file gives the defaults). `scriptLines` is the
// number of lines of the script, the default walk. False with a reason in
// `error` when the file is there but not understood.
bool LoadScenario(const std::string& path, int scriptLines, const std::string& scriptPath,
                  Scenario& out, std::string& error);

}  // namespace fake
