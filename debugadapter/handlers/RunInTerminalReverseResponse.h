// Registered under "runInTerminal": the editor's response finishes a launch
// through its terminal; a request of that name is refused.
#pragma once

#include "IHandle.h"

class RunInTerminalReverseResponse : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "runInTerminal";
  void Run(JsonObject* message) override;
};
