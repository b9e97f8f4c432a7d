// What the adapter writes, captured in a temporary file for the life of the
// object instead of going to standard output; the session's counter and
// interpreter folder are restored with it.
#pragma once

#include <string>

#include "DapMessage.h"
#include "DebugSession.h"
#include "OutputCapture.h"

class AdapterOutput : public OutputCapture {
 public:
  AdapterOutput()
      : OutputCapture(g_pAdapterOutput),
        m_seq(g_DebugSession.m_seq),
        m_installPath(g_DebugSession.m_installPath) {}
  ~AdapterOutput() {
    g_DebugSession.m_seq = m_seq;
    g_DebugSession.m_installPath = m_installPath;
  }

 private:
  int m_seq;
  std::string m_installPath;
};
