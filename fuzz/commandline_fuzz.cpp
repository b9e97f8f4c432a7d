// Any arguments (the input split at its NUL bytes): the server runs only when
// none begins with "-"; otherwise the first that does decides, and is
// answered on its stream with status 0 (usage, version) or 2, never taken
// for a folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"ovls"};
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += (char)data[i];
    }
  }
  args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  const CommandLine line = ReadCommandLine((int)argv.size(), argv.data());
  std::string first;
  for (size_t i = 1; i < args.size() && first.empty(); ++i)
    if (!args[i].empty() && args[i][0] == '-') first = args[i];
  if (line.option != first) abort();
  if ((line.action == CommandLineAction::Serve) != first.empty()) abort();

  static FILE* sink = fopen("/dev/null", "w");
  const int status = AnswerCommandLine(line, sink, sink);
  const bool known = first == "-h" || first == "--help" || first == "--version";
  if (status != (first.empty() || known ? 0 : 2)) abort();
  return 0;
}
