// All state of the debug session, in one object of static storage that every
// handler reaches directly, through its operations: the state itself is
// private. It is written on the main thread only before the worker starts
// (the home folder); afterwards only the worker touches it.
//
// The member functions live in files by concern:
//   DebugSession.cpp        object, execution commands, threads, stops, the
//                           worker's poll, the end of the connection,
//                           disconnect, what the adapter itself tells the
//                           user
//   DebugSessionLaunch.cpp  port, command line, start of the interpreter
//                           (directly or through the editor's terminal) and
//                           what a failed one tells, connection, whether it
//                           runs, kill
//   DebugSessionStack.cpp   the call stack and its frame ids
//   DebugSessionClientForm.cpp  lines and paths in the editor's form
//   DebugSessionValues.cpp  value fetches, "evaluate" and "variables"
// OnReady, OnNotReady and the accessors are written inline, below. The
// queries to the interpreter, the waits for their replies and the matching
// of each reply are an InterpreterExchange (InterpreterExchange.h), which,
// like the listener, reports to the session as its LinkOwner. The
// interpreter's process (its id, pipes and end) is an InterpreterProcess of
// its own (InterpreterProcess.h, its output in InterpreterOutput.cpp), and so
// are the values of the current stop: a ValueStore (ValueStore.h: the
// evaluations, the variable references, value and type texts).
#pragma once

#include <poll.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DapRecords.h"
#include "FrameIds.h"
#include "IDebugClient.h"
#include "InterpreterExchange.h"
#include "InterpreterProcess.h"
#include "LinkOwner.h"
#include "OVDebug.h"
#include "ValueStore.h"

class DebugSession;
struct StoredValue;

// What an "evaluate" request answers: the value text, the type text (in the
// hint's kind; the hint is not sent) and the reference.
struct EvaluateResult {
  EvaluateResult() { presentationHint.visibility = "public"; }

  std::string result;
  VariablePresentationHint presentationHint;
  int variablesReference = 0;
};

// The interpreter's executable and arguments, built from the program path.
struct LaunchCommand {
  std::string executable;
  std::string folder;
  std::string file;
  // The arguments after the executable, one each, byte for byte.
  std::vector<std::string> args;
};

// The interpreter's executable in its home folder `homeFolder`, which is
// used as written: its name right behind it.
std::string InterpreterExecutable(const std::string& homeFolder);
// Builds the command for `program`; false when the path is shorter than 4
// or longer than 1024 bytes. The path is split at its last '/' or '\\'; a
// path without one is all file name with an empty folder.
bool BuildLaunchCommand(const std::string& program, const std::string& homeFolder, int port,
                        LaunchCommand* out);

// What the session holds. DebugSession keeps it to itself; DebugSessionPeer
// (tests, fuzz targets and benchmarks, which set it up and inspect it)
// reaches it.
struct DebugSessionState {
  // The exchange and the listener report to `owner`; the client is the
  // system's.
  explicit DebugSessionState(LinkOwner* owner);

  int m_debugPort = 0;
  std::string m_program;
  // The interpreter's home folder read from "orvane.cnf", exactly as
  // written there; the interpreter's executable name is put right behind
  // it.
  std::string m_installPath;
  // Why no home folder was read: the orvane.cnf looked for and what
  // was wrong with it; empty when it was read.
  std::string m_installPathError;
  // How the editor counts lines and columns and names files
  // ("linesStartAt1", "columnsStartAt1" and "pathFormat" of "initialize");
  // until it says otherwise, as the protocol has it: lines and columns from
  // 1, paths.
  bool m_linesStartAt1 = true;
  bool m_columnsStartAt1 = true;
  bool m_pathFormatUri = false;
  bool m_runInTerminal = false;
  // Why the last start of the interpreter failed, for the editor; empty
  // when it did not fail.
  std::string m_launchError;
  // Between a launch and the first request that ends the configuration.
  bool m_configurationOpen = false;
  std::map<std::string, Source> m_sources;
  std::map<std::string, std::vector<Breakpoint>> m_breakpoints;
  int m_nextFrameId = 1;
  FrameIds m_frames;
  // The values of the current stop: evaluations of one frame and the
  // variable references.
  ValueStore m_values;
  // The queries to the interpreter and their replies.
  InterpreterExchange m_exchange;
  OVDebug m_debug;
  IDebugClient* m_pClient = nullptr;
  bool m_ready = false;
  // The interpreter's process, its output and its end.
  InterpreterProcess m_process;
  // An interpreter's connection has closed at least once.
  bool m_connectionClosed = false;
  // A launch is making its connection: a loss now fails that launch and
  // ends no session.
  bool m_handshaking = false;
  // "disconnect" has asked the adapter to end, by m_disconnectDeadline
  // (milliseconds of g_pClock) at the latest.
  bool m_disconnected = false;
  long long m_disconnectDeadline = 0;
  // Where the client comes from; tests replace it.
  IDebugClient* (*m_pGetClient)(IDebug* listener);
};

class DebugSession : private DebugSessionState, public LinkOwner {
 public:
  DebugSession();

  // Starts the interpreter on m_program: 1 started (when started directly:
  // connected and ready; through the editor's terminal: the request sent),
  // 2 connected without the ready message, 0 failed (nothing left running),
  // also while an interpreter runs already.
  int StartInterpreter();
  // SIGKILL to the interpreter, when one is known.
  void KillInterpreter();

  // Remembers the breakpoints of `source` and sends them to the interpreter
  // in place of its earlier ones.
  void SetBreakpoints(const Source& source, const std::vector<Breakpoint>& breakpoints);
  // Lets the script run, once per launch: only the first of
  // "setExceptionBreakpoints" and "configurationDone" after a launch
  // sends anything.
  void ConfigurationDone();
  // The thread ids are not sent: the interpreter steps the one thread it
  // has stopped.
  void Next(int threadId);
  void StepIn(int threadId);
  void StepOut(int threadId);
  void Continue();
  void GetThreads(std::vector<Thread>& out);
  // Asks for the stack of the current stop; its frames stay in
  // ReceivedStack, in order. Each takes a new id (also for a stop
  // already listed): `firstId` is that of the frame at level 0, the others
  // follow one by one, and m_frames keeps each id's level. The thread,
  // start frame and levels change nothing. Nothing connected, or no stack
  // in time: no frames, total 0.
  void GetStackTrace(int threadId, int startFrame, int levels, int& firstId, int& total);
  // Fills `frame` (its texts' room reused) as the answer shows the frame
  // `received` at `level` under the id `id`: its line and path in the
  // editor's form.
  void FillStackFrame(StackFrame& frame, int id, int level, const DebugFrameView& received) const;
  // Tells the user, in a stderr "output" event, what the adapter refused
  // or gave up waiting for.
  void Tell(const std::string& what) override;

  // The value of `expression` in the frame `frameId`, cached until the stop
  // or the frame changes.
  void EvaluateExpression(const std::string& expression, int frameId, EvaluateResult& result);
  // The children of the value behind `reference`, in two steps, so that they
  // can be listed twice (once to measure the answer, once to write it) with
  // one fetch, an unloaded value fetched first. FindVariables
  // finds the node and fetches an unloaded one: false when the reference
  // names nothing (no children); true with a null node when the fetch found
  // nothing (one "unknow" child).
  bool FindVariables(int reference, VariableRef& ref);
  // Gives each child of ref's node to `each`, in order. With `measuring`
  // no reference is handed out: a child that expands shows the number it
  // would get, so that the listing done again for real writes the same.
  void ListVariables(const VariableRef& ref, bool measuring,
                     const std::function<void(const Variable&)>& each);
  // The worker's turn: one poll of the client, the interpreter's output
  // forwarded, and a closed connection's child reaped once it has ended.
  void Poll();
  // What the worker's wait watches for the session: the link to the
  // interpreter and its output pipes (at most `room` of `fds`; their
  // number), and the latest time (milliseconds of g_pClock; -1 for none)
  // at which it is to look again even when none of them has anything: the
  // deadline of "disconnect", the next look for a closed connection's child.
  int WatchedDescriptors(struct pollfd* fds, int room);
  long long WakeDeadline();

  // From the listener.
  void OnReady() override { m_ready = true; }
  void OnNotReady() override { m_ready = false; }
  void OnStop() override { SendStoppedEvent(); }
  void SendStoppedEvent();
  // The connection ended: the child is reaped, its output forwarded, how
  // it ended said, and "terminated" sent. A child that has not ended yet
  // is given until kFrameDeadlineMs to end (then killed) while the polls go
  // on and requests are answered; the rest follows once it is reaped.
  void OnClose() override;
  // Ends the started interpreter and reaps it (the end of the adapter's
  // input).
  void EndInterpreter();
  // The same for the interpreter started here only: a process that the
  // editor's terminal started is left to the editor (an end signal).
  void EndStartedInterpreter();
  // After the answer to "disconnect": once an interpreter has been
  // connected, the adapter is to end when its connection has closed (or
  // kDisconnectDeadlineMs later); before that, it goes on serving. An
  // interpreter whose process nobody named (the editor's terminal started
  // it and did not say which) has its connection closed at once, since no
  // kill will close it.
  void Disconnect();
  // Whether the adapter is to end now: "disconnect" came after a
  // connection, and the connection has closed or its deadline has passed.
  bool SessionOver();

  // The home folder read at start-up, and why none was read.
  void SetInstallPath(const std::string& folder) { m_installPath = folder; }
  void SetInstallPathError(const std::string& why) { m_installPathError = why; }
  bool HasInstallPath() const { return !m_installPath.empty(); }
  const std::string& InstallPathError() const { return m_installPathError; }

  // Lines and paths between the editor's form and the interpreter's
  // (lines from 1, paths of the file system). A line from 0 is counted on
  // by one on the way in and back on the way out; a "file://" URI becomes
  // the path it spells (percent-decoded) and a path a URI. Anything else,
  // and everything for an editor that uses the interpreter's form, stays
  // as it is.
  int LineFromClient(int line) const;
  void PathFromClient(std::string& path) const;

  // What "initialize" and "launch" tell of the editor and the program.
  void SetLinesStartAt1(bool linesStartAt1) { m_linesStartAt1 = linesStartAt1; }
  void SetColumnsStartAt1(bool columnsStartAt1) { m_columnsStartAt1 = columnsStartAt1; }
  void SetPathFormatUri(bool uri) { m_pathFormatUri = uri; }
  void SetRunInTerminal(bool runInTerminal) { m_runInTerminal = runInTerminal; }
  bool RunInTerminal() const { return m_runInTerminal; }
  void SetDebugPort(int port) { m_debugPort = port; }
  void SetProgram(const std::string& program) { m_program = program; }
  // What the editor is told when a start of the interpreter has failed
  // with `result` (0, or 2 for a failed handshake): one text for each, then
  // why the last one failed, when known.
  std::string StartFailure(int result) const;
  // The editor's answer to a start through its terminal: -1 when no such
  // start awaits an answer (nothing is done); else the process the terminal
  // started (`pid` when positive, else none) taken as the interpreter's, and
  // ConnectInterpreter's 0, 1 or 2. `refusal` (empty when the editor did not
  // refuse) follows the cause of a failure.
  int FinishTerminalStart(int pid, const std::string& refusal);

  // The frames of the stack that GetStackTrace received, in order.
  const ReceivedFrames& ReceivedStack() const { return m_exchange.Frames(); }

 private:
  friend struct DebugSessionPeer;

  // A free TCP port on the loopback address, or 0 with errno telling why.
  static int GetFreePort();
  // A query of `kind` sent with `send`, as the exchange asks it on the
  // session's client (InterpreterExchange::Ask).
  bool Ask(QueryKind kind, const std::string& what, const std::function<bool()>& send) {
    return m_exchange.Ask(m_pClient, kind, what, send);
  }
  // Frees the evaluation results and forgets the variable references. A
  // fetch in progress is overtaken: its node may be freed here, so nothing
  // is merged into it and the fetch answers nothing found.
  void ClearStopState();

  // A line and a path of the interpreter's in the editor's form, the way
  // back of LineFromClient and PathFromClient.
  int LineToClient(int line) const;
  void PathToClient(std::string& path) const;
  // A column counted from 1, as the interpreter would, in the editor's
  // form.
  int ColumnToClient(int column) const;

  // Connects the client to the interpreter's port, trying again promptly
  // until it listens or the connection's deadline (DebugDeadlines.h) has
  // passed: 0, 1 or 2 as StartInterpreter answers. After a failed handshake (2)
  // the connection is closed again, its cause kept for the editor.
  int ConnectInterpreter();
  // Whether the client's connection to the interpreter is open.
  bool Connected() const { return m_pClient && m_pClient->IsConnected(); }
  // Whether an interpreter started here has not ended, one is connected,
  // or a start through the editor's terminal awaits its answer.
  bool InterpreterRunning();
  // Waits until the link or the output has something, the session begins to
  // end (SessionEnd.h), or `deadline` (or the session's own WakeDeadline)
  // comes.
  void AwaitArrival(long long deadline) override;
  bool Ending() override;
  // The interpreter's output passed on, between two polls of a wait.
  void ForwardOutput() override { m_process.DrainOutput(false); }
  // While a closed connection's child is awaited: reaps it once it has
  // ended, or kills it at the deadline, and finishes the close.
  void ReapClosed();
  // The child is gone: its output forwarded to the end, then, with
  // `sayEnd` and unless the session is ending, how the interpreter ended
  // in a stderr "output" event, and "terminated".
  void FinishClose(bool sayEnd);
  // How the interpreter whose connection closed has ended, for the user:
  // its exit status or the signal that ended it, its kill when it outlived
  // the wait for its end, or, for a process not started here, that the
  // link closed.
  std::string InterpreterEnd() const;
  // Asks the interpreter for the value of `expression` at the stack level
  // `level` and waits for the reply. Without `into`, returns the value's
  // copy, which the caller owns; with `into` (an unloaded node of a value
  // tree), the value fills that node and `into` is returned. Null when
  // nothing is connected, no reply came in time, a stop overtook the query,
  // or the interpreter has no value.
  StoredValue* FetchValue(const std::string& expression, int level, StoredValue* into);
  // Why the handshake on the connection just made failed, kept for the
  // editor, and the connection closed.
  void FailHandshake();
};

extern DebugSession g_DebugSession;
