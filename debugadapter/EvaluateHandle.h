// "evaluate": the value of an expression in a frame.
#pragma once

#include "IHandle.h"

class EvaluateHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
