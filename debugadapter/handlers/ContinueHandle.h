// "continue": the script runs on; its next stop arrives later as a
// "stopped" event.
#pragma once

#include "IHandle.h"

class ContinueHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "continue";
  void Run(JsonObject* message) override;
};
