// The listener through which the interpreter client reports what arrives:
// it updates the session's flags, completes the pending query with the
// reply of its kind (its value or its frames), and has the session announce
// stops, what was refused and the end of the link.
#pragma once

#include <string>

#include "IDebugClient.h"
#include "IDebugObjects.h"
#include "PendingQuery.h"
#include "ReceivedFrames.h"

class DebugSession;
struct StoredValue;

class OVDebug : public IDebug {
 public:
  explicit OVDebug(DebugSession* owner);

  void OnNotReady() override;
  void OnReady(const char* text) override;
  void OnStopped(const char* a, const char* b, const char* c, int n, int threadId) override;
  void OnNoValue() override;
  void OnValue(DebugValue* value) override;
  void OnStack(IDebugStack* stack) override;
  void OnClose() override;
  void OnRefused(const char* what) override;
  void OnLog(const char* format, ...) override;

  DebugSession* m_pOwner;
  // The last stop's details; nothing reads them.
  std::string m_stopA;
  std::string m_stopB;
  std::string m_stopC;
  int m_stopN;
  // The thread of the last stop; 0 until the first.
  int m_threadId;
  // The query out, if any, and what its answer brought.
  PendingQuery m_query;
  // Frames received since the stack trace last emptied the list.
  ReceivedFrames m_frames;

 private:
  // Whether a reply of `kind` answers the pending query: it awaits that
  // kind and has no answer yet. Every other reply is dropped; one that came
  // while no query awaited an answer is told to the session.
  bool Answers(QueryKind kind);
};
