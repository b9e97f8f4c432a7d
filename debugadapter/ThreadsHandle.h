// "threads": the one thread the interpreter has stopped; none before the
// first stop.
#pragma once

#include "IHandle.h"

class ThreadsHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
