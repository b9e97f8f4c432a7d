// "threads": the one thread the interpreter has stopped; none before the
// first stop.
#pragma once

#include "IHandle.h"

class ThreadsHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "threads";
  void Run(JsonObject* message) override;
};
