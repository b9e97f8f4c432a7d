// The handlers that show values: "evaluate" (an expression in a frame) and
// "variables" (the children of a value that expands).
#pragma once

#include "IHandle.h"

class EvaluateHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class VariablesHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
