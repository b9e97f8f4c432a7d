// "setBreakpoints": the lines of one source, each taken as it is, replace
// that source's earlier breakpoints in the interpreter.
#pragma once

#include "IHandle.h"

class SetBreakpointsHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
