// The call stack of the current stop, numbered with frame ids that the
// "evaluate" request later names.
#include "DebugSession.h"

void DebugSession::GetStackTrace(int threadId, int startFrame, int levels,
                                 std::vector<StackFrame>& frames, int& total) {
  m_debug.m_frames.clear();
  total = 0;
  // A query that did not go out is not waited for: its reply would never
  // come, and the wait would count one owed.
  if (!m_pClient || !m_pClient->GetStack()) return;
  if (!WaitReply()) return;
  // Any reply ends the wait; one that is not a stack leaves no frames.
  total = (int)m_debug.m_frames.size();
  for (size_t level = 0; level < m_debug.m_frames.size(); ++level) {
    const DebugStackFrame& received = m_debug.m_frames[level];
    StackFrame frame;
    // Ids are never given twice, so an id from an earlier answer, also
    // from before the last stop, still names its own frame.
    frame.id = m_nextFrameId++;
    frame.name = received.funcName;
    frame.source.name = received.sourceName;
    frame.source.path = received.sourcePath;
    frame.line = received.line;
    frame.column = 0;
    frame.level = (int)level;
    frame.presentationHint = "label";
    frames.push_back(frame);
    m_frames.emplace(frame.id, frame);
  }
}
