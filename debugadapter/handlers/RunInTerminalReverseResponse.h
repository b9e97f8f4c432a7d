// Registered under "runInTerminal": the editor's response finishes a launch
// through its terminal; a request of that name is refused.
#pragma once

#include "IHandle.h"

class JsonObject;

// The process that the editor's answer names as the one its terminal
// started: "shellProcessId" when it is a positive integer, else
// "processId" when that is one; 0 for none (`body` may be null).
int TerminalProcessId(JsonObject* body);

class RunInTerminalReverseResponse : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "runInTerminal";
  void Run(JsonObject* message) override;
};
