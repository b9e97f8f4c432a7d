// The listener through which the interpreter client reports what arrives:
// it keeps the last stop's details, hands each reply to the exchange that
// matches it against the pending query, and has its owner announce stops,
// what was refused and the end of the link.
#pragma once

#include <string>

#include "IDebugClient.h"
#include "InterpreterExchange.h"
#include "LinkOwner.h"

class OVDebug : public IDebug {
 public:
  OVDebug(LinkOwner* owner, InterpreterExchange* exchange);

  void OnNotReady() override;
  void OnReady(const char* text) override;
  void OnStopped(const char* reason, const char* function, const char* file, int line,
                 int threadId) override;
  void OnNoValue() override;
  void OnValue(DebugValue* value) override;
  void OnStack(IDebugStack* stack) override;
  void OnClose() override;
  void OnRefused(const char* what) override;
  void OnLog(const char* format, ...) override;

  LinkOwner* m_pOwner;
  InterpreterExchange* m_pExchange;
  // The last stop's details; nothing reads them.
  std::string m_stopReason;
  std::string m_stopFunction;
  std::string m_stopFile;
  int m_stopLine;
  // The thread of the last stop; 0 until the first.
  int m_threadId;
};
