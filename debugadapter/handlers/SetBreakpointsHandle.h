// "setBreakpoints": the whole lines of one source, in the interpreter's
// form, replace that source's earlier breakpoints in the interpreter; what
// is not honoured is said in each breakpoint's answer.
#pragma once

#include "IHandle.h"

class SetBreakpointsHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "setBreakpoints";
  void Run(JsonObject* message) override;
};
