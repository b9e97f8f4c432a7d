// "scopes": values are reached by evaluating expressions, so every frame
// has no scopes.
#pragma once

#include "IHandle.h"

class ScopesHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "scopes";
  void Run(JsonObject* message) override;
};
