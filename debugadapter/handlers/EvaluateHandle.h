// "evaluate": the value of an expression in a frame.
#pragma once

#include "IHandle.h"

class EvaluateHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "evaluate";
  void Run(JsonObject* message) override;
};
