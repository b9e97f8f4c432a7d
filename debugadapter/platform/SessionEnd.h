// The session can begin to end while the worker waits for the interpreter:
// an end signal comes (EndSignals.h), or the reader queues "disconnect" or
// the end of its input behind requests that the worker has yet to handle.
// Such an end goes ahead of those requests: a wait for an interpreter's
// reply watches for it and gives up at once, and no query is sent or waited
// for while the session is ending. So a user who ends a hung session does
// not wait out the deadline of every query queued before the end.
#pragma once

#include <poll.h>

// The reader has queued an end ("disconnect", the end of its input), which
// the worker handles after the requests before it; any thread may note
// one. Wakes a wait of PollUntilEnding.
void NoteQueuedEnd();
// The worker has handled an end that NoteQueuedEnd noted.
void QueuedEndHandled();
// Whether the session is ending: an end signal has come, or an end is
// queued and not yet handled.
bool SessionEnding();
// As PollUntil (EventWait.h), and over as well as soon as the session
// begins to end.
void PollUntilEnding(struct pollfd* fds, int count, long long deadline);
// Ends a wait of PollUntilEnding under way, or the next one; it only writes
// a byte, so a signal handler may call it.
void WakeForEnding();
// No end queued any more, and no wake-up waiting: for tests.
void ForgetQueuedEnds();
