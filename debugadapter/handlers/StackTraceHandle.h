// "stackTrace": waits for the interpreter's stack of the current stop and
// answers its frames, each under a new id.
#pragma once

#include "IHandle.h"

class StackTraceHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "stackTrace";
  void Run(JsonObject* message) override;
};
