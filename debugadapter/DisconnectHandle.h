// "disconnect": the interpreter is killed; once one has been connected, the
// adapter ends when its connection has closed.
#pragma once

#include "IHandle.h"

class DisconnectHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
