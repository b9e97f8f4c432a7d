// "continue": the script runs on; its next stop arrives later as a
// "stopped" event.
#pragma once

#include "IHandle.h"

class ContinueHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
