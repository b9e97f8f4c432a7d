// The two sides of the interpreter link: what the adapter asks of its
// client (`IDebugClient`) and how the client reports what arrives
// (`IDebug`). Both are interfaces without data; the session talks to the
// client only through the first, so tests can put a stub in its place.
#pragma once

struct DebugValue;
class IDebugStack;

class IDebugClient {
 public:
  // Opens the connection and performs the handshake. True when the TCP
  // connection was made (whatever the handshake's outcome); false when the
  // client was already connected or nothing accepted the connection.
  virtual bool Connect(const char* host, int port) = 0;
  // Each sending operation answers false and sends nothing while the
  // client is not connected; otherwise it sends one frame and answers true.
  virtual bool AddBreakpoint(const char* path, int line) = 0;
  // A null path clears the breakpoints of every file.
  virtual bool ClearBreakpoints(const char* path) = 0;
  virtual bool Continue() = 0;
  virtual bool Next() = 0;
  virtual bool StepIn() = 0;
  virtual bool StepOut() = 0;
  // `level` is the frame's position in the last stack reply (0 the top).
  // `wireFlag` is the frame's last field, sent as 1 or 0: the adapter always
  // sends 1, and what the interpreter makes of it is not known.
  virtual bool Evaluate(const char* expression, int level, bool wireFlag) = 0;
  virtual bool GetStack() = 0;
  // Message type 11 (DM_MESSAGE_11), empty: no operation of the adapter
  // sends it, and what the interpreter does with it is not known.
  virtual bool SendUnusedMessage() = 0;
  // Receives the messages that have arrived, within a poll's budget, and
  // reports each to the listener.
  virtual void Poll() = 0;
  // The descriptor that becomes readable when something arrives (or the
  // connection ends), for a wait to watch; -1 when there is none (a test's
  // client delivers without one: it is looked at again every kLookAgainMs).
  virtual int Descriptor() { return -1; }
  // Whether the connection is open.
  virtual bool IsConnected() = 0;
  // Closes an open connection and tells the listener, as a lost one.
  virtual void Close() = 0;
};

class IDebug {
 public:
  virtual void OnNotReady() = 0;
  // The handshake ended with the interpreter's ready message.
  virtual void OnReady(const char* text) = 0;
  // A stop: why, in which function, file and line, and on which thread.
  // The stop message carries them as reason, file, line, function, thread.
  virtual void OnStopped(const char* reason, const char* function, const char* file, int line,
                         int threadId) = 0;
  virtual void OnNoValue() = 0;
  // The value lives for this call only.
  virtual void OnValue(DebugValue* value) = 0;
  // The stack lives for this call only.
  virtual void OnStack(IDebugStack* stack) = 0;
  // The connection was lost; called once per connection.
  virtual void OnClose() = 0;
  // Something the interpreter sent was refused: `what` says what and why,
  // for the user, before the connection ends.
  virtual void OnRefused(const char* what) = 0;
  virtual void OnLog(const char* format, ...) = 0;
};
