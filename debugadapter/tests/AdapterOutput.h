// What the adapter writes, captured in a temporary file for the life of the
// object instead of going to standard output; the session's counter,
// home folder and the reasons of failures are restored with it.
#pragma once

#include <string>

#include "DapMessage.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "OutputCapture.h"

class AdapterOutput : public OutputCapture {
 public:
  AdapterOutput()
      : OutputCapture(g_pAdapterOutput),
        m_seq(SessionState().m_seq),
        m_installPath(SessionState().m_installPath),
        m_installPathError(SessionState().m_installPathError),
        m_launchError(SessionState().m_launchError) {}
  ~AdapterOutput() {
    SessionState().m_seq = m_seq;
    SessionState().m_installPath = m_installPath;
    SessionState().m_installPathError = m_installPathError;
    SessionState().m_launchError = m_launchError;
  }

 private:
  int m_seq;
  std::string m_installPath;
  std::string m_installPathError;
  std::string m_launchError;
};
