#include "QueuedRequest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "DapMessage.h"
#include "DisconnectHandle.h"
#include "DroppedMessage.h"
#include "Json.h"
#include "LSRequest.h"
#include "Log.h"
#include "MsgBuffer.h"
#include "MsgThread.h"
#include "OVDebugThread.h"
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

// For a request whose text could not be held: its "seq" and "command",
// for the worker to answer; null when it is no request or memory is short
// for this too.
MsgBuffer* UnheldRequest(const char* text) {
  try {
    JsonRoot root = Json::CreateJson(text);
    std::string command;
    if (!OVDebugThread::IsRequest(root.m_pRoot) ||
        !JsonText(root.m_pRoot->GetValue("command"), command))
      return nullptr;
    MsgBuffer* msg = NewMsg(OVDebugThread::kMsgUnheld, 4 + 4 + (int)command.size() + 1);
    if (!msg) return nullptr;
    msg->WriteInt32(RequestSeq(root.m_pRoot));
    msg->WriteString(command.c_str());
    return msg;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

bool IsDisconnectRequest(const char* text, size_t length) {
  const char* word = DisconnectHandle::kCommand;
  if (!memmem(text, length, word, strlen(word))) return false;
  try {
    JsonEnding ending;
    JsonRoot root = Json::CreateJson(text, ending);
    std::string command;
    return ending.whole && OVDebugThread::IsRequest(root.m_pRoot) &&
           JsonText(root.m_pRoot->GetValue("command"), command) && command == word;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void QueueRequests(LSRequest& reader, MsgThread& worker) {
  reader.ReportTo(stderr, "ovdebug");
  while (reader.Init()) {
    if (reader.m_discardedLength > 0) continue;  // thrown away, and said
    g_pLog->Info("%s", reader.m_pBuffer);
    size_t length = static_cast<size_t>(reader.m_readLen);
    bool ends = IsDisconnectRequest(reader.m_pBuffer, length);
    MsgBuffer* msg =
        NewRequestMsg(reader.m_pBuffer, length,
                      ends ? OVDebugThread::kMsgEndRequest : OVDebugThread::kMsgRequest);
    if (!msg) {
      ReportUnheld(stderr, "ovdebug", reader.m_readLen);
      msg = UnheldRequest(reader.m_pBuffer);
    } else if (ends) {
      // Noted before it is posted, so that the worker never handles it
      // before it counts as queued.
      NoteQueuedEnd();
    }
    if (msg) worker.PostMsg(msg);
  }
}
