// The frame receiver on arbitrary bytes from a peer that then closes: the
// bytes end in whole frames and a lost connection, every payload within
// the bound, and nothing waits (the close ends every partial frame).
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "OVDebugClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  // What fits in the socket's buffer is sent before the receiver starts, and
  // only the rest by a peer thread: a thread for every input made the
  // sanitizer's bookkeeping of ended threads grow over millions of runs
  // until the run hit its memory limit.
  size_t sent = 0;
  while (sent < size) {
    ssize_t n = send(fds[1], data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n <= 0) break;
    sent += (size_t)n;
  }
  std::thread peer;
  if (sent < size) {
    peer = std::thread([&] {
      while (sent < size) {
        ssize_t n = send(fds[1], data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the receiver gave up and closed its end
        sent += (size_t)n;
      }
      close(fds[1]);
    });
  } else {
    close(fds[1]);
  }
  OVDebugClient client;
  client.m_socket = fds[0];
  size_t frames = 0;
  int type;
  while ((type = client.RecvFrame()) >= 0) {
    if (client.m_recvLen < 0 || (uint32_t)client.m_recvLen > OVDebugClient::kMaxPayload) abort();
    if (++frames > size / 8) abort();  // every frame takes its 8-byte header
  }
  close(fds[0]);
  if (peer.joinable()) peer.join();
  return 0;
}
