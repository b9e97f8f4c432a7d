/*
 * Opens, accepts and uses IPv4 TCP connections with a time limit on each wait. Waiting goes
 * through WaitFor, which polls one descriptor against a deadline taken from g_pClock; the clock
 * object must therefore exist before any call that waits. Sends and receives never block in the
 * system call itself: they try first or wait for readiness, and treat "would block" as a reason to
 * wait or to report no data.
 */
#include "Socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include "Clock.h"

namespace {

// The most parts that one SocketSendParts sends.
constexpr int kMaxSocketParts = 8;

// Milliseconds left until `deadline`, never below 0.
int Remaining(long long deadline) {
  long long left = deadline - g_pClock->NowMs();
  // Capped at the largest int, since poll takes its timeout as an int.
  return left > 0 ? (int)(left > 0x7fffffff ? 0x7fffffff : left) : 0;
}

// poll on one descriptor for `events`, retrying EINTR against the same
// deadline: 1 ready, 0 the time ran out, -1 an error.
int WaitFor(int fd, short events, int timeoutMs) {
  // The deadline is fixed once, so interruptions do not lengthen the wait: 100 ms interrupted
  // after 30 continue with 70. A timeout of 0 or less checks once without waiting.
  long long deadline = g_pClock->NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    struct pollfd p;
    p.fd = fd;
    p.events = events;
    p.revents = 0;
    int rc = g_pClock->Poll(&p, 1, Remaining(deadline));
    // Errors and hang-ups also count as ready; the caller learns of them from its next call on the
    // descriptor.
    if (rc > 0) return 1;
    if (rc == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

// Closes the descriptor of a connection that failed; -1 with errno `error`.
int CloseFailed(int fd, int error) {
  close(fd);
  // Set after close, which may overwrite errno. Callers pass errno as an argument, so it is read
  // before the close.
  errno = error;
  return -1;
}

// A numeric address needs no lookup. For a name the first IPv4 address found is taken, and that
// lookup is not bound by the caller's timeout. Port 0 is accepted, which lets a listener have its
// port chosen by the system.
bool Resolve(const char* host, int port, struct sockaddr_in& addr) {
  if (!host || port < 0 || port > 65535) return false;
  memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons((unsigned short)port);
  if (inet_pton(AF_INET, host, &addr.sin_addr) == 1) return true;
  struct addrinfo hints;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  addr.sin_addr = ((struct sockaddr_in*)found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

bool SetBlocking(int fd, bool blocking) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

int SocketConnect(const char* host, int port, int timeoutMs) {
  struct sockaddr_in addr;
  if (!Resolve(host, port, addr)) {
    errno = EINVAL;
    return -1;
  }
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Non-blocking, so that connect returns at once and WaitFor can apply the timeout.
  if (!SetBlocking(fd, false)) return CloseFailed(fd, errno);
  int rc = connect(fd, (struct sockaddr*)&addr, sizeof addr);
  // An interrupted connect goes on in the background like one in progress, so both wait below.
  if (rc != 0 && errno != EINPROGRESS && errno != EINTR) return CloseFailed(fd, errno);
  if (rc != 0) {
    // The outcome of a connection in progress shows as writability.
    int error = 0;
    socklen_t len = sizeof error;
    int ready = WaitFor(fd, POLLOUT, timeoutMs);
    if (ready != 1) return CloseFailed(fd, ready == 0 ? ETIMEDOUT : errno);
    // A failed attempt also makes the socket writable; only SO_ERROR tells the two apart.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return CloseFailed(fd, errno);
    if (error != 0) return CloseFailed(fd, error);
  }
  if (!SetBlocking(fd, true)) return CloseFailed(fd, errno);
  // Without it a payload sent after its header waits about 40 ms for the
  // acknowledgement of the header. A connection that refuses it still
  // works, only slower.
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

int SocketListen(const char* host, int port, int backlog) {
  struct sockaddr_in addr;
  if (!Resolve(host, port, addr)) return -1;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  // Lets a restarted listener bind its port while old connections still linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, (struct sockaddr*)&addr, sizeof addr) != 0 || listen(fd, backlog) != 0)
    return CloseFailed(fd, errno);
  return fd;
}

int SocketLocalPort(int fd) {
  struct sockaddr_in addr;
  socklen_t len = sizeof addr;
  if (getsockname(fd, (struct sockaddr*)&addr, &len) != 0 || addr.sin_family != AF_INET) return -1;
  // The port comes in network byte order. After listening on port 0 this is the one the system
  // chose.
  return ntohs(addr.sin_port);
}

int SocketAccept(int listenFd, int timeoutMs) {
  // A timeout gives -1 just as an error does.
  if (WaitFor(listenFd, POLLIN, timeoutMs) != 1) return -1;
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

int SocketWaitReadable(int fd, int timeoutMs) { return WaitFor(fd, POLLIN, timeoutMs); }

bool SocketSendAll(int fd, const void* data, size_t n, int timeoutMs) {
  SocketPart part = {data, n};
  return SocketSendParts(fd, &part, 1, timeoutMs);
}

bool SocketSendParts(int fd, const SocketPart* parts, int count, int timeoutMs) {
  if (count < 0 || count > kMaxSocketParts) return false;
  struct iovec vector[kMaxSocketParts];
  int first = 0, used = 0;
  for (int i = 0; i < count; ++i) {
    // Empty parts are dropped so that `first` always stands on unsent bytes; with nothing to send
    // the result is true without a system call.
    if (parts[i].size == 0) continue;
    vector[used].iov_base = const_cast<void*>(parts[i].data);
    vector[used].iov_len = parts[i].size;
    ++used;
  }
  long long deadline = g_pClock->NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
  while (first < used) {
    struct msghdr message;
    memset(&message, 0, sizeof message);
    message.msg_iov = vector + first;
    message.msg_iovlen = (size_t)(used - first);
    // MSG_NOSIGNAL turns a connection closed by the peer into an error instead of SIGPIPE;
    // MSG_DONTWAIT reports a full buffer even on a blocking socket.
    ssize_t sent = sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      // What was sent comes off the front; a part sent in part goes on
      // from where it stopped.
      size_t done = (size_t)sent;
      while (first < used && done >= vector[first].iov_len) done -= vector[first++].iov_len;
      // With parts of 4 and 10 bytes and 6 sent, the first is done and the second goes on at
      // offset 2 with 8 left.
      if (first < used) {
        vector[first].iov_base = (char*)vector[first].iov_base + done;
        vector[first].iov_len -= done;
      }
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // One deadline covers the whole send. After false some bytes may already be on their way.
      if (WaitFor(fd, POLLOUT, Remaining(deadline)) != 1) return false;
      continue;
    }
    return false;
  }
  return true;
}

// Returns the bytes received, possibly fewer than `n`, 0 when the peer has closed its side, -1 on
// an error and -2 when no data came in time.
long SocketRecv(int fd, void* buffer, size_t n, int timeoutMs) {
  int ready = WaitFor(fd, POLLIN, timeoutMs);
  if (ready == 0) return -2;
  if (ready < 0) return -1;
  for (;;) {
    ssize_t got = recv(fd, buffer, n, MSG_DONTWAIT);
    if (got >= 0) return (long)got;
    if (errno == EINTR) continue;
    // Readiness without data (a spurious wake-up) counts as no data yet.
    return errno == EAGAIN || errno == EWOULDBLOCK ? -2 : -1;
  }
}

bool SetCloseOnExec(int fd) {
  int flags = fcntl(fd, F_GETFD);
  // Adds the flag to those already set instead of replacing them.
  return flags >= 0 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

void SocketClose(int fd) {
  if (fd >= 0) close(fd);
}
