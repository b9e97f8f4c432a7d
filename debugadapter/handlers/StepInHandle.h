// "stepIn": the step is sent before the answer; the stop arrives later as
// a "stopped" event.
#pragma once

#include "IHandle.h"

class StepInHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "stepIn";
  void Run(JsonObject* message) override;
};
