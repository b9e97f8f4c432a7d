// What standard input brings, queued for the worker: each message's text in
// a block of its own size, so that requests waiting in the queue cost the
// bytes they hold, however many there are. The main thread reads and posts;
// the worker dispatches each text and frees it.
#pragma once

#include <cstddef>

#include "OVDebugThread.h"

class LSRequest;
class MsgBuffer;
class MsgThread;

// Reads messages with `reader` until the end of its input and posts each
// one to `worker` as an OVDebugThread::kMsgRequest holding its text. What
// the reader skips or throws away it says on standard error. A message that
// memory cannot hold (in the reader's buffer, in a block of its own, or in
// the queue) is said there too, and a request among them is posted as
// OVDebugThread::kMsgUnheld, with its "seq" and "command" as far as its
// text shows them whole, to be answered with an error response; reading
// goes on, the memory that a huge message grew the reader's buffer to
// given back before the next is read. A "disconnect" request goes ahead of
// the queries queued before it: it is noted as a queued end (SessionEnd.h)
// and posted as OVDebugThread::kMsgEndRequest.
void QueueRequests(LSRequest& reader, MsgThread& worker);

// The message of `kind` (kMsgRequest or kMsgEndRequest) that holds a copy
// of the `length` bytes of `text` (and its terminating NUL) in a block of
// that size; null when there is no memory.
MsgBuffer* NewRequestMsg(const char* text, size_t length, int kind = OVDebugThread::kMsgRequest);

// Whether `text` is a whole "disconnect" request, as the worker will read
// it. Only a text holding that word is parsed, so that other requests
// cost no second reading; one whose command is spelled with escapes, or
// that there is no memory to read, is taken for another request.
bool IsDisconnectRequest(const char* text, size_t length);

// The allocator of the queued texts (malloc; the worker frees them with
// free), replaceable so that a failed allocation can be tested.
extern void* (*g_pAllocateQueuedText)(size_t);
