// "next": the step is sent before the answer; the stop arrives later as a
// "stopped" event.
#pragma once

#include "IHandle.h"

class NextHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "next";
  void Run(JsonObject* message) override;
};
