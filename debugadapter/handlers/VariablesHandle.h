// "variables": the children of a value that expands.
#pragma once

#include "IHandle.h"

class VariablesHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "variables";
  void Run(JsonObject* message) override;
};
