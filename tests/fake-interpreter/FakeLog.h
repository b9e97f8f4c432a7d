// The fake interpreter's log: one JSON object a line, written and flushed
// as things happen, so that a test can read it while the fake runs.
//   {"event":"start","pid":..,"args":[..],"stdin":"/dev/null","cwd":"..",
//    "ignored":[..],"blocked":[..]}
//   {"event":"recv","type":"EVALUATE","expr":"a","level":0,"flag":1}
//   ("split":true when the payload was not all there with its header)
//   {"event":"send","type":"STOPPED","what":"breakpoint line 3"}
//   {"event":"exit","what":"end of script"}
#pragma once

#include <cstdio>
#include <string>

namespace fake {

class Log {
 public:
  explicit Log(const std::string& path);
  ~Log();
  // Arguments, pid, what standard input is, the working folder, and the
  // numbers of the signals ignored and blocked at the start.
  void Start(int argc, char** argv);
  void Event(const char* event, const char* type = nullptr, const char* what = nullptr);
  // A frame the adapter sent, its fields decoded; `split`: its payload came
  // after its header, not with it.
  void Received(int type, const char* name, const std::string& payload, bool split = false);

 private:
  void Write(const std::string& line);
  FILE* m_file;
};

}  // namespace fake
