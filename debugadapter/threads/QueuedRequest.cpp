#include "QueuedRequest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "DisconnectHandle.h"
#include "DroppedMessage.h"
#include "LSRequest.h"
#include "Log.h"
#include "MsgBuffer.h"
#include "MsgThread.h"
#include "OVDebugThread.h"
#include "RequestHead.h"
#include "SessionEnd.h"

void* (*g_pAllocateQueuedText)(size_t) = malloc;

namespace {

// A message of `kind` with room for `bytes` after its kind; null when
// there is no memory for it.
MsgBuffer* NewMsg(int kind, int bytes) {
  auto* msg = new (std::nothrow) MsgBuffer(4 + bytes);
  if (msg && msg->m_capacity < 4 + bytes) {
    delete msg;
    return nullptr;
  }
  if (msg) msg->WriteInt32(kind);
  return msg;
}

}  // namespace

MsgBuffer* NewRequestMsg(const char* text, size_t length, int kind) {
  auto* copy = static_cast<char*>(g_pAllocateQueuedText(length + 1));
  if (!copy) return nullptr;
  memcpy(copy, text, length + 1);
  MsgBuffer* msg = NewMsg(kind, sizeof(void*));
  if (!msg) {
    free(copy);
    return nullptr;
  }
  msg->WritePointer(copy);
  return msg;
}

namespace {

// For a request whose text could not be held: its "seq" and "command", for
// the worker to answer; null when it is no request or memory is short for
// this too.
MsgBuffer* UnheldRequest(const char* text) {
  RequestHead head;
  if (!ReadRequestHead(text, head)) return nullptr;
  MsgBuffer* msg = NewMsg(OVDebugThread::kMsgUnheld, 4 + 4 + (int)head.command.size() + 1);
  if (!msg) return nullptr;
  msg->WriteInt32(head.seq);
  msg->WriteString(head.command.c_str());
  return msg;
}

// Queues `msg` (which may be null) for `worker`: false, with `msg` freed,
// when there is none or no memory to queue it.
bool Post(MsgThread& worker, MsgBuffer* msg) {
  if (!msg) return false;
  if (worker.PostMsg(msg)) return true;
  delete msg;
  return false;
}

}  // namespace

bool IsDisconnectRequest(const char* text, size_t length) {
  const char* word = DisconnectHandle::kCommand;
  if (!memmem(text, length, word, strlen(word))) return false;
  // Only the head is held: the word may stand in a long expression.
  RequestHead head;
  bool whole = false;
  return ReadRequestHead(text, head, &whole) && whole && head.command == word;
}

void QueueRequests(LSRequest& reader, MsgThread& worker) {
  reader.ReportTo(stderr, "ovdebug");
  // A body that memory could not hold leaves the members that tell the
  // request to answer, wherever they stand in it.
  reader.KeepUnheldMembers(kRequestHeadMembers);
  // One huge request must not leave the requests after it without memory.
  reader.GiveBackLargeBuffer(true);
  while (reader.Init()) {
    if (reader.m_discardedLength > 0) {
      // Thrown away, and said: answered when memory was short for it.
      if (reader.m_unheldMembers > 0) Post(worker, UnheldRequest(reader.m_pBuffer));
      continue;
    }
    g_pLog->Info("%s", reader.m_pBuffer);
    size_t length = static_cast<size_t>(reader.m_readLen);
    bool ends = IsDisconnectRequest(reader.m_pBuffer, length);
    MsgBuffer* msg =
        NewRequestMsg(reader.m_pBuffer, length,
                      ends ? OVDebugThread::kMsgEndRequest : OVDebugThread::kMsgRequest);
    // An end is noted before it is posted, so that the worker never
    // handles it before it counts as queued; one that could not be queued
    // is no end.
    bool noted = msg && ends;
    if (noted) NoteQueuedEnd();
    if (Post(worker, msg)) continue;
    if (noted) QueuedEndHandled();
    ReportUnheld(stderr, "ovdebug", reader.m_readLen);
    Post(worker, UnheldRequest(reader.m_pBuffer));
  }
}
