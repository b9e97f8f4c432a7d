// "next": the step is sent before the answer; the stop arrives later as a
// "stopped" event.
#pragma once

#include "IHandle.h"

class NextHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
