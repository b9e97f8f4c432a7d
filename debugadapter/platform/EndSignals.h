// SIGTERM, SIGHUP and SIGINT: the signals with which editors end their
// adapter. The interpreter the adapter started ends with it.
//
// The handler does only what is safe in a signal handler: it sends SIGKILL
// to the interpreter the adapter started (so that it ends at once, whatever
// the worker waits for), records the signal and wakes the worker, also from
// a wait for the interpreter's reply (SessionEnd.h). The
// worker then ends the session between two messages (OVDebugThread::OnWake),
// so that standard output carries whole messages only. A process that the editor's terminal
// started is the editor's and is never signalled here.
#pragma once

// Handles the three signals from now on (the dispositions they had are kept
// for RestoreEndSignals).
void CatchEndSignals();
// The dispositions as they were before CatchEndSignals, no signal received
// no interpreter known and no descriptor to wake: for tests.
void RestoreEndSignals();
// The interpreter the adapter started and has not reaped, which the
// handler kills; 0 for none. Set before the process can be reaped, cleared
// before it is reaped, so that the handler never signals a reused id.
void SetStartedInterpreter(int pid);
// The descriptor the handler writes a byte to after recording the signal,
// to wake the worker's wait (MsgThread::WakeDescriptor); -1 for none.
void SetEndSignalWake(int fd);
// The end signal received, 0 while none has come.
int ReceivedEndSignal();
