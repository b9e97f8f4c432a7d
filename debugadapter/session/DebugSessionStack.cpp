// The call stack of the current stop, numbered with frame ids that the
// "evaluate" request later names.
#include "DebugSession.h"

void DebugSession::GetStackTrace(int threadId, int startFrame, int levels, int& firstId,
                                 int& total) {
  m_exchange.Frames().clear();
  // Ids are never given twice, so an id from an earlier answer, also from
  // before the last stop, still names its own frame.
  firstId = m_nextFrameId;
  total = 0;
  if (!Ask(QUERY_STACK, "the stack query", [this] { return m_pClient->GetStack(); })) return;
  total = (int)m_exchange.Frames().size();
  m_nextFrameId += total;
  m_frames.Add(firstId, total);
}

void DebugSession::FillStackFrame(StackFrame& frame, int id, int level,
                                  const DebugFrameView& received) const {
  frame.id = id;
  frame.name = received.funcName;
  frame.source.name = received.sourceName;
  frame.source.path = received.sourcePath;
  PathToClient(frame.source.path);
  frame.line = LineToClient(received.line);
  // The interpreter names no column: a frame stands at its line's start.
  frame.column = ColumnToClient(1);
  frame.level = level;
  frame.presentationHint = "label";
}
