// "scopes": values are reached by evaluating expressions, so every frame
// has no scopes.
#pragma once

#include "IHandle.h"

class ScopesHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
