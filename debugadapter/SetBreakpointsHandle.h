// The handlers of a running session: breakpoints, the end of the
// configuration, the thread list, stepping and continuing, scopes, the call
// stack and "disconnect". None of them waits for the interpreter but
// "stackTrace": commands are sent before the answer is written, and their
// effect (a stop) arrives later as a "stopped" event.
#pragma once

#include "IHandle.h"

class SetBreakpointsHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// Ends the configuration: the script runs, unless "configurationDone" has
// let it run already.
class SetExceptionBreakpointsHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// The same end of the configuration, for clients that send it although no
// capability announces it.
class ConfigurationDoneHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class ThreadsHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class DisconnectHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class NextHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class StepInHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class StepOutHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class ContinueHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

// Values are reached by evaluating expressions: every frame has no scopes.
class ScopesHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

class StackTraceHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
