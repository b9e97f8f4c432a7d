// ovdebug: the Orvane debug adapter, speaking DAP on standard input and
// output. The main thread only reads framed messages and posts them to the
// worker thread, which does everything else.
#include <csignal>
#include <cstdio>

#include "AdapterPlatform.h"
#include "EndSignals.h"
#include "HomeFolder.h"
#include "LSRequest.h"
#include "Log.h"
#include "MsgBuffer.h"
#include "OVDebugThread.h"
#include "QueuedRequest.h"
#include "SessionEnd.h"

int main() {
  // A client that goes away must not kill the adapter in the middle of a
  // write.
  signal(SIGPIPE, SIG_IGN);
  // The interpreter started later ends with the adapter when an editor
  // ends it with a signal.
  CatchEndSignals();

  // The platform object exists before the log, which takes its lock from
  // it; the log writes no file.
  Platform* platform = AdapterPlatform();
  Log* log = new Log(nullptr, "ovdebug");
  log->SetWriteFile(false);
  g_pLog = log;
  g_pLog->Info("begin");

  g_pDebugThread = new OVDebugThread();
  ReadInstallPath();
  g_pDebugThread->Start();

  // Made before any request can take the memory it needs.
  MsgBuffer* end = new MsgBuffer();
  end->WriteInt32(OVDebugThread::kMsgEndOfInput);

  // One reader for every message; each message waits for the worker in a
  // block of its own size.
  LSRequest reader(stdin);
  QueueRequests(reader, *g_pDebugThread);

  // The end of the input goes behind the requests already posted, and
  // ahead of the queries among them (SessionEnd.h); the worker handles
  // those, then ends the process. Returning from main would run static
  // destructors under the running worker. Without memory to queue it, it
  // waits for the worker to free some.
  NoteQueuedEnd();
  while (!g_pDebugThread->PostMsg(end)) platform->Sleep(10);
  for (;;) platform->Sleep(1000);
}
