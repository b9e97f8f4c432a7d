// The message types of the interpreter's debug protocol. Every message is
// one frame: a 32-bit payload length, a 32-bit type and the payload, all
// numbers little-endian.
#pragma once

enum DebugMessageType {
  DM_HELLO = 1,              // both ways: the interpreter's text, the adapter's empty answer
  DM_READY = 2,              // interpreter: text, ends the handshake
  DM_ADD_BREAKPOINT = 3,     // adapter: text path, int32 line
  DM_CLEAR_BREAKPOINTS = 4,  // adapter: text path, or nothing for every file
  DM_CONTINUE = 5,
  DM_NEXT = 6,
  DM_STEP_IN = 7,
  DM_STEP_OUT = 8,
  DM_EVALUATE = 9,  // adapter: text expression, int32 stack level, int32 flag
  DM_GET_STACK = 10,
  DM_MESSAGE_11 = 11,
  DM_STOPPED = 12,   // interpreter: text, text, int32, text, int32 thread id
  DM_NO_VALUE = 13,  // interpreter: empty
  DM_VALUE = 14,     // interpreter: one value
  DM_STACK = 15,     // interpreter: int32 count, then the frames
};
