// The listener through which the interpreter client reports what arrives:
// it updates the session's flags, keeps the last value and the received
// frames, and has the session announce stops and the end of the link.
#pragma once

#include <string>

#include "IDebugClient.h"
#include "IDebugObjects.h"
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
  void OnLog(const char* format, ...) override;

  DebugSession* m_pOwner;
  // The last stop's details; nothing reads them.
  std::string m_stopA;
  std::string m_stopB;
  std::string m_stopC;
  int m_stopN;
  // The thread of the last stop; 0 until the first.
  int m_threadId;
  // The copy of the last value that a wait received, until it is taken;
  // owned here until then.
  StoredValue* m_pValue;
  // When set, the next awaited value fills this node instead of being
  // copied; it belongs to the value tree.
  StoredValue* m_pMergeTarget;
  // Frames received since the stack trace last emptied the list.
  ReceivedFrames m_frames;

 private:
  // Whether a reply is one owed to a query whose wait was given up; such a
  // reply is counted off and dropped.
  bool DropOwedReply();
};
