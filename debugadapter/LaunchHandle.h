// The handlers that begin a session: "initialize", "launch", and the
// editor's answer to the "runInTerminal" reverse request.
#pragma once

#include "IHandle.h"

class InitializeHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class LaunchHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// Registered under "runInTerminal": the editor's response finishes a launch
// through its terminal; a request of that name is refused.
class RunInTerminalReverseResponse : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
