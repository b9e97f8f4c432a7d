// All state of the debug session, in one object of static storage that every
// handler reaches directly. It is written on the main thread only before the
// worker starts (the interpreter folder); afterwards only the worker touches
// it.
#pragma once

#include <string>

class DebugSession {
 public:
  DebugSession();

  // The interpreter folder read from "orvane.cnf", exactly as written there;
  // the interpreter's executable name is put right behind it.
  std::string m_installPath;
  // The "seq" of the next message the adapter writes, whatever its kind.
  int m_seq;
};

extern DebugSession g_DebugSession;
