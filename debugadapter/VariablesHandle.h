// "variables": the children of a value that expands.
#pragma once

#include "IHandle.h"

class VariablesHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
