// The end of a session: "shutdown" is answered and remembered, "exit" ends
// the request loop.
#pragma once

#include "OVLanguageServer.h"

class ShutdownHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class ExitHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
