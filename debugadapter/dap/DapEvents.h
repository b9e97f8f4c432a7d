// The messages the adapter starts on its own: events and the one reverse
// request. Each is made on the stack, filled, sent once and discarded.
#pragma once

#include <string>
#include <vector>

class IEvent {
 public:
  virtual void Send() = 0;
};

class IReverseRequests {
 public:
  virtual void Send() = 0;
};

// The interpreter is connected: the editor may send its configuration.
class InitializedEvent : public IEvent {
 public:
  void Send() override;
};

class StoppedEvent : public IEvent {
 public:
  void Send() override;

  std::string reason;
  std::string description;
  int threadId = 0;
  bool preserveFocusHint = false;
  std::string text;
  bool allThreadsStopped = false;
};

// Text the interpreter wrote; category "stdout" or "stderr".
class OutputEvent : public IEvent {
 public:
  void Send() override;

  std::string category;
  std::string output;
};

// The debug session has ended: the interpreter's connection closed.
class TerminatedEvent : public IEvent {
 public:
  void Send() override;
};

// Asks the editor to start the interpreter in its own terminal.
class RunInTerminalReverseRequest : public IReverseRequests {
 public:
  explicit RunInTerminalReverseRequest(const std::string& executable) : program(executable) {}
  void Send() override;

  std::string program;
  std::vector<std::string> args;
  // The working folder of the started process.
  std::string cwd;
};
