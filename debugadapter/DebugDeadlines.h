// How long the adapter waits on the interpreter, in one place. Nothing that
// talks to the interpreter waits for ever.
#pragma once

// A frame whose first bytes have arrived must be whole within this time.
constexpr int kFrameDeadlineMs = 5000;
// A frame must be handed to the system within this time.
constexpr int kSendDeadlineMs = 5000;
