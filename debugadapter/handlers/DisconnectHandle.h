// "disconnect": the interpreter is killed; once one has been connected, the
// adapter ends when its connection has closed.
#pragma once

#include "IHandle.h"

class DisconnectHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "disconnect";
  void Run(JsonObject* message) override;
};
