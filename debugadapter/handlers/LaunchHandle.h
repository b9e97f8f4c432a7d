// "launch": the program and port taken and the interpreter started,
// directly or through the editor's terminal.
#pragma once

#include "IHandle.h"

class LaunchHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "launch";
  void Run(JsonObject* message) override;
};
