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
  std::thread peer([&] {
    size_t sent = 0;
    while (sent < size) {
      ssize_t n = send(fds[1], data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;  // the receiver gave up and closed its end
      sent += (size_t)n;
    }
    close(fds[1]);
  });
  OVDebugClient client;
  client.m_socket = fds[0];
  size_t frames = 0;
  int type;
  while ((type = client.RecvFrame()) >= 0) {
    if (client.m_recvLen < 0 || (uint32_t)client.m_recvLen > OVDebugClient::kMaxPayload) abort();
    if (++frames > size / 8) abort();  // every frame takes its 8-byte header
  }
  close(fds[0]);
  peer.join();
  return 0;
}
