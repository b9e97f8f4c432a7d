// The adapter's worker thread. It owns the command table, turns each
// message that the main thread posts into a JSON tree, runs the handler of
// its command, and reads the interpreter's link and output as soon as they
// have something (its wait watches them beside its queue). Every handler
// runs here, and only this thread writes standard output.
#pragma once

#include <map>
#include <string>

#include "IHandle.h"
#include "MsgThread.h"

class JsonObject;

class OVDebugThread : public MsgThread {
 public:
  // The kinds of message the main thread posts: a 32-bit kind first.
  enum MsgKind {
    // Followed by the address of one message's text from standard input
    // (QueuedRequest.h), allocated with malloc; the worker frees both after
    // dispatch.
    kMsgRequest = 0,
    // Standard input has ended: posted behind every request read.
    kMsgEndOfInput = 1,
    // A request whose text could not be held: followed by its 32-bit "seq"
    // and its "command" (MsgBuffer::WriteString); answered with an error
    // response.
    kMsgUnheld = 2,
    // As kMsgRequest, for a "disconnect" request that the reader noted as
    // an end going ahead of the requests before it (SessionEnd.h): once it
    // has been handled, that end is no longer queued.
    kMsgEndRequest = 3,
  };

  OVDebugThread();
  // Empties the table; the handlers live on.
  ~OVDebugThread() override;

  // Fills the command table; from now on an end signal wakes the worker.
  void OnStart() override;
  void OnEnd() override;
  void OnMsg(MsgBuffer* msg) override;
  // The worker's turn after each wake-up: an end signal received ends the
  // session once the requests queued have been answered; otherwise what the interpreter sent and
  // wrote is taken (DebugSession::Poll) and a session that is over ends.
  void OnWake() override;
  // The session's link and output pipes, and its next deadline.
  int WatchedDescriptors(struct pollfd* fds, int room) override;
  long long WakeDeadline() override;

  // Fills the command table (OnStart does it on the worker thread).
  void InitHandleMap();
  // Dispatches one message text. A message of type "request" or "response"
  // (in any letter case) with a string "command" runs the command's handler
  // with the whole message; a request whose command is not in the table,
  // or that names none (no "command", one that is no string, an empty
  // one), is answered with an error response that says so. Anything else
  // (text that is no JSON object, an event, a missing or non-string "type",
  // a response of an unknown command or of none) is dropped without an
  // answer. A text whose JSON is cut short is never acted on: a request is
  // answered with an error response, anything else is dropped and said on
  // standard error. When memory runs short for the message's tree or for
  // its handler, that is said on standard error and the request answered
  // with an error response (unless its handler answered it already); the
  // next message is dispatched as usual.
  void DispatchText(const char* text);
  // At the end of standard input, once every request read before it has
  // been handled: flushes and ends the process with status 0.
  void EndOfInput();
  // Ends the started interpreter, flushes and ends the process with status
  // 0: at the end of the input, and after "disconnect" once the
  // interpreter's connection has closed.
  void EndSession();
  // After SIGTERM, SIGHUP or SIGINT (`signal`, EndSignals.h): ends the
  // interpreter started here as "disconnect" does (a process of the
  // editor's terminal is left to the editor), flushes and ends the process
  // with status 128 + `signal`, as a shell reports such an end.
  void EndOnSignal(int signal);

  // Ends the process with `status`, without running static destructors
  // while this thread runs; tests replace it.
  static void (*s_pEndProcess)(int status);

  // Command name (exact, case-sensitive) to handler.
  std::map<std::string, IHandle*> m_handleMap;

 private:
  // DispatchText, but for what memory cannot hold.
  void Dispatch(const char* text);
};

// The one worker, made by main.
extern OVDebugThread* g_pDebugThread;
