// "stepOut": the step is sent before the answer; the stop arrives later as
// a "stopped" event.
#pragma once

#include "IHandle.h"

class StepOutHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
