// The messages the main thread posts to the worker, made by hand: a
// request read from framed text, and a message of a given kind.
#pragma once

#include <cstdio>
#include <string>

#include "LSRequest.h"
#include "MsgBuffer.h"
#include "OVDebugThread.h"
#include "QueuedRequest.h"

// The text that a reader gives for `framed` as one framed message ("" when
// it holds none).
inline std::string ReadRequest(const std::string& framed) {
  FILE* in = fmemopen(const_cast<char*>(framed.data()), framed.size(), "r");
  LSRequest request(in);
  std::string text = request.Init() ? request.m_pBuffer : "";
  fclose(in);
  return text;
}

// The request message that the main thread posts for `text`.
inline MsgBuffer* RequestMsg(const std::string& text) {
  return NewRequestMsg(text.c_str(), text.size());
}

inline MsgBuffer* KindMsg(int kind) {
  auto* msg = new MsgBuffer();
  msg->WriteInt32(kind);
  return msg;
}
