// The messages the main thread posts to the worker, made by hand: a
// request read from framed text, and a message of a given kind.
#pragma once

#include <cstdio>
#include <string>

#include "LSRequest.h"
#include "MsgBuffer.h"
#include "OVDebugThread.h"

// A request object that has read `text` as one framed message.
inline LSRequest* ReadRequest(const std::string& text) {
  FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  auto* request = new LSRequest(in);
  request->Init();
  fclose(in);
  request->m_in = nullptr;
  return request;
}

inline MsgBuffer* RequestMsg(LSRequest* request) {
  auto* msg = new MsgBuffer();
  msg->WriteInt32(OVDebugThread::kMsgRequest);
  msg->WritePointer(request);
  return msg;
}

inline MsgBuffer* KindMsg(int kind) {
  auto* msg = new MsgBuffer();
  msg->WriteInt32(kind);
  return msg;
}
