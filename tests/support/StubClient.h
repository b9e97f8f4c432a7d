// A stand-in for the interpreter's client: it connects as told (also to a
// connection lost in its handshake), records each operation it is asked,
// and hands the listener of the one session what a test queued, one event
// per poll, as if it came from the interpreter.
#pragma once

#include <errno.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "DebugSession.h"
#include "DebugSessionPeer.h"

// Connects as told; records the operations.
class StubClient : public IDebugClient {
 public:
  bool Connect(const char*, int port) override {
    ports.push_back(port);
    if (!accept || refusals > 0) {
      if (refusals > 0) --refusals;
      errno = ECONNREFUSED;
      return false;
    }
    connected = true;
    if (lostInHandshake) {
      connected = false;
      SessionListener().OnClose();
    } else if (ready) {
      g_DebugSession.OnReady();
    }
    return true;
  }
  bool AddBreakpoint(const char* path, int line) override {
    return Record("add " + std::string(path) + " " + std::to_string(line));
  }
  bool ClearBreakpoints(const char* path) override {
    return Record("clear " + std::string(path ? path : "(all)"));
  }
  bool Continue() override { return Record("continue"); }
  bool Next() override { return Record("next"); }
  bool StepIn() override { return Record("stepIn"); }
  bool StepOut() override { return Record("stepOut"); }
  bool Evaluate(const char* e, int, bool) override { return Record("evaluate " + std::string(e)); }
  bool GetStack() override { return Record("stack"); }
  bool SendUnusedMessage() override { return Record("11"); }
  // Hands the next queued reply to the listener, as the interpreter's
  // message would arrive.
  void Poll() override {
    if (replies.empty()) return;
    std::function<void()> reply = replies.front();
    replies.pop_front();
    reply();
  }
  bool IsConnected() override { return connected; }
  void Close() override {
    if (!connected) return;
    connected = false;
    ++closes;
    SessionListener().OnClose();
  }

  bool Record(const std::string& op) {
    if (!connected) return false;
    ops.push_back(op);
    return true;
  }

  bool accept = true;
  // The attempts refused before one is accepted: an interpreter that opens
  // its port late.
  int refusals = 0;
  bool ready = true;
  // The interpreter closes the connection before the handshake ends.
  bool lostInHandshake = false;
  bool connected = false;
  // Connections closed by the adapter.
  int closes = 0;
  std::vector<int> ports;
  std::vector<std::string> ops;
  // What the polls deliver, one each.
  std::deque<std::function<void()>> replies;
};
