// The few TCP socket operations of the debug adapter, the interpreter it
// talks to and their tests, on the loopback address. Every descriptor made
// here is close-on-exec, so a started process inherits none; no operation
// raises SIGPIPE, and none waits longer than the deadline it is given,
// counted on the clock in use (Clock.h).
#pragma once

#include <cstddef>

// Connects to host:port (an IPv4 address or a name that resolves to one).
// Returns the connected, blocking descriptor, or -1 when no connection was
// made within `timeoutMs`, with errno telling why (ETIMEDOUT when the time
// ran out). The connection sends what it is given at once (TCP_NODELAY):
// its messages are small and each waits for an answer, which Nagle's
// algorithm would hold back until the peer's delayed acknowledgement.
int SocketConnect(const char* host, int port, int timeoutMs);

// A listening socket on host:port (port 0: one the system picks), with the
// address reusable at once. Returns the descriptor, or -1 with errno telling
// why.
int SocketListen(const char* host, int port, int backlog);

// The local port a socket is bound to, or -1.
int SocketLocalPort(int fd);

// Waits up to `timeoutMs` for a connection on a listening socket. Returns
// the accepted descriptor, or -1 on a timeout or an error.
int SocketAccept(int listenFd, int timeoutMs);

// Waits until `fd` has something to read (data, the peer's close or an
// error). 1: readable, 0: the time ran out, -1: an error. EINTR is retried.
int SocketWaitReadable(int fd, int timeoutMs);

// Sends all `n` bytes: a short send goes on, EINTR is retried, a full send
// buffer is waited for until `timeoutMs` (counted from the call) runs out.
// False when the peer is gone, on an error or when the time ran out.
bool SocketSendAll(int fd, const void* data, size_t n, int timeoutMs);

// One part of what SocketSendParts sends.
struct SocketPart {
  const void* data;
  size_t size;
};

// Sends the `count` parts (at most 8; more: false, nothing sent) one after
// another as one run of bytes, in one send when the system takes it all (a
// message's header and its payload leave together); otherwise as
// SocketSendAll, with the same result.
bool SocketSendParts(int fd, const SocketPart* parts, int count, int timeoutMs);

// One receive of at most `n` bytes, waiting up to `timeoutMs` for the first.
// >0: bytes received; 0: the peer closed; -1: an error; -2: the time ran out.
long SocketRecv(int fd, void* buffer, size_t n, int timeoutMs);

// Marks a descriptor close-on-exec; false when it cannot.
bool SetCloseOnExec(int fd);

// Closes a descriptor when it is not -1.
void SocketClose(int fd);
