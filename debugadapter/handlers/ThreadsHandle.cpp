/*
 * Has the session fill a local list and writes each record into the answer; with no thread,
 * "threads" is still written, as an empty list.
 */
#include "ThreadsHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"

void ThreadsHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  std::vector<Thread> threads;
  g_DebugSession.GetThreads(threads);
  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* list = response.m_pRoot->AddObject("body")->AddArray("threads");
  for (const Thread& thread : threads) thread.To(list->PushObject());
  SendDapMessage(response);
}
