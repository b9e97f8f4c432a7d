#include "DebugSession.h"

DebugSession g_DebugSession;

DebugSession::DebugSession() : m_seq(1) {}
