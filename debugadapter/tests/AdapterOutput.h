// What the adapter writes, captured in a temporary file for the life of the
// object instead of going to standard output; the envelope's counter, the session's
// home folder and the reasons of failures are restored with it.
#pragma once

#include <string>

#include "DapMessage.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "OutputCapture.h"
#include "Restore.h"

class AdapterOutput : public OutputCapture {
 public:
  AdapterOutput() : OutputCapture(g_pAdapterOutput) {}

 private:
  Restore<int> m_seq{g_nextMessageSeq};
  Restore<std::string> m_installPath{SessionState().m_installPath};
  Restore<std::string> m_installPathError{SessionState().m_installPathError};
  Restore<std::string> m_launchError{SessionState().m_launchError};
};
