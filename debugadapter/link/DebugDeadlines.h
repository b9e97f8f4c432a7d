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
// Connecting begins at the start of the interpreter and is tried again
// promptly until it listens: the first pause is kConnectRetryFirstMs, each
// one after twice the one before, kConnectRetryMostMs at the most. The
// interpreter is given kListenGraceMs to open its port; connecting then goes
// on for kConnectDeadlineMs more.
constexpr int kListenGraceMs = 1000;
constexpr int kConnectDeadlineMs = 5000;
constexpr int kConnectRetryFirstMs = 1;
constexpr int kConnectRetryMostMs = 5;
// One connection attempt.
constexpr int kConnectAttemptMs = 1000;
// After "disconnect" the interpreter's connection must close within this
// time; then the adapter ends all the same.
constexpr int kDisconnectDeadlineMs = 3000;
// A child awaited after its connection closed is looked for this often (its
// end wakes nothing that the worker watches).
constexpr int kReapCheckMs = 10;
// A client that gives no descriptor to wait on (a test's) is looked at this
// often while something is awaited from it.
constexpr int kLookAgainMs = 10;
// Each poll reads what has arrived (the interpreter's frames, its output)
// until nothing more is there, up to this much and this long: enough to keep
// up with the interpreter, little enough that the requests waiting behind
// it are answered soon.
constexpr int kPollBudgetMs = 50;
constexpr unsigned kPollBudgetBytes = 8u << 20;
