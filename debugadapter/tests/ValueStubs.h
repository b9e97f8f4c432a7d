// For the tests of "evaluate" and "variables": a client that answers each
// query from a script, and the session's value state set aside for a test.
#pragma once

#include <functional>
#include <new>
#include <string>

#include "BufferReader.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "DebugStack.h"
#include "DebugValue.h"
#include "SessionStubs.h"
#include "StoredValue.h"

// Answers the queries of a wait through the stub's reply queue, one
// scripted event per poll: a value (its wire bytes), "no value", a stop that
// comes first, or the connection lost. Records each query with its stack
// level.
class ReplyClient : public StubClient {
 public:
  ReplyClient() { connected = true; }

  bool Evaluate(const char* e, int level, bool) override {
    // As building the query's frame would fail without memory for it.
    if (noMemory) throw std::bad_alloc();
    return Record("evaluate " + std::string(e) + " @" + std::to_string(level));
  }

  void Value(const std::string& bytes) {
    replies.push_back([bytes] {
      BufferReader reader(bytes.data(), (int)bytes.size());
      DebugValue* value = ReadDebugValue(reader);
      SessionListener().OnValue(value);
      FreeDebugValue(value);
    });
  }
  // A stack (its wire bytes; by default one of no frames): the reply to a
  // stack query.
  void Stack(const std::string& bytes = std::string(4, '\0')) {
    replies.push_back([bytes] {
      BufferReader reader(bytes.data(), (int)bytes.size());
      DebugStack stack(reader);
      SessionListener().OnStack(&stack);
    });
  }
  // A value and, read in the same poll, a stop right behind it.
  void ValueThenStop(const std::string& bytes) {
    Value(bytes);
    std::function<void()> value = replies.back();
    replies.back() = [value] {
      value();
      SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3);
    };
  }
  void NoValue() {
    replies.push_back([] { SessionListener().OnNoValue(); });
  }
  void Stop() {
    replies.push_back([] { SessionListener().OnStopped("breakpoint", "main", "/w/a.ov", 9, 3); });
  }
  void Lost() {
    replies.push_back([this] { connected = false; });
  }

  // Evaluate throws std::bad_alloc.
  bool noMemory = false;
};

// The frames, references, cache and counters of the session set aside: a
// test starts with none and with both counters at 1; what it leaves is
// freed and the earlier state put back.
class ValueStateScope {
 public:
  ValueStateScope() {
    SwapFrameIds(m_frameIds);
    std::swap(m_values, SessionValues());
    SwapListenerStop(m_listener);
  }
  ~ValueStateScope() {
    ClearStopState();
    SwapListenerStop(m_listener);
    FreeStoredValue(m_listener.query.value);
    SwapFrameIds(m_frameIds);
    std::swap(SessionValues(), m_values);
  }

 private:
  FrameIdState m_frameIds;
  ValueStore m_values;
  ListenerStop m_listener;
};
