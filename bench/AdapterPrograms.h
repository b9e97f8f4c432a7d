// The two programs a benchmark of the debug adapter starts: ovdebug and the
// fake interpreter beside it. They are the build's own unless the command
// line names others with --ovdebug PATH and --fake PATH.
#pragma once

#include <string>

#ifndef OVDEBUG_PATH
#define OVDEBUG_PATH "ovdebug"
#endif
#ifndef OVFAKE_PATH
#define OVFAKE_PATH "fake-interpreter"
#endif

struct AdapterPrograms {
  std::string ovdebug = OVDEBUG_PATH;
  std::string fake = OVFAKE_PATH;

  // Takes argv[i] and the path after it when they name one of the two
  // programs, leaving `i` on the path; false for any other argument.
  bool Take(int argc, char** argv, int& i) {
    if (i + 1 >= argc) return false;
    std::string option = argv[i];
    if (option == "--ovdebug")
      ovdebug = argv[++i];
    else if (option == "--fake")
      fake = argv[++i];
    else
      return false;
    return true;
  }
};
