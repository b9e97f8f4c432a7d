// How long the adapter waits on the interpreter, in one place. Nothing that
// talks to the interpreter waits for ever.
#pragma once

// A frame whose first bytes have arrived must be whole within this time.
constexpr int kFrameDeadlineMs = 5000;
// A frame must be handed to the system within this time.
constexpr int kSendDeadlineMs = 5000;
// The handshake must end within this time after the connection is made.
constexpr int kHandshakeDeadlineMs = 3000;
// A reply to a query must arrive within this time; a later one is dropped.
constexpr int kReplyDeadlineMs = 3000;
// After a start the interpreter is given this long to open its port before
// the first connection attempt.
constexpr int kStartPauseMs = 1000;
// After a start (and its pause) connecting goes on until this time has
// passed.
constexpr int kConnectDeadlineMs = 5000;
// One connection attempt.
constexpr int kConnectAttemptMs = 1000;
// After "disconnect" the interpreter's connection must close within this
// time; then the adapter ends all the same.
constexpr int kDisconnectDeadlineMs = 3000;
// Each poll reads what has arrived (the interpreter's frames, its output)
// until nothing more is there, up to this much and this long: enough to keep
// up with the interpreter, little enough that the requests waiting behind
// it are answered within a poll interval.
constexpr int kPollBudgetMs = 50;
constexpr unsigned kPollBudgetBytes = 8u << 20;
