// "setExceptionBreakpoints": ends the configuration: the script runs,
// unless "configurationDone" has let it run already.
#pragma once

#include "IHandle.h"

class SetExceptionBreakpointsHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "setExceptionBreakpoints";
  void Run(JsonObject* message) override;
};
