// "setExceptionBreakpoints": ends the configuration: the script runs,
// unless "configurationDone" has let it run already.
#pragma once

#include "IHandle.h"

class SetExceptionBreakpointsHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
