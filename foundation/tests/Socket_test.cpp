#include "Socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "FakeClock.h"

namespace {

bool IsCloseOnExec(int fd) { return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

TEST(Socket, ListensConnectsAndTalks) {
  int listener = SocketListen("127.0.0.1", 0, 1);
  ASSERT_GE(listener, 0);
  int port = SocketLocalPort(listener);
  ASSERT_GT(port, 0);
  int client = SocketConnect("localhost", port, 2000);
  ASSERT_GE(client, 0);
  int server = SocketAccept(listener, 2000);
  ASSERT_GE(server, 0);
  for (int fd : {listener, client, server}) EXPECT_TRUE(IsCloseOnExec(fd));
  // A connection made here sends at once what it is given.
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ASSERT_EQ(getsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
  EXPECT_NE(noDelay, 0);

  char buf[16];
  EXPECT_EQ(SocketRecv(server, buf, sizeof buf, 50), -2);  // nothing yet
  EXPECT_EQ(SocketWaitReadable(server, 10), 0);
  ASSERT_TRUE(SocketSendAll(client, "ping", 4, 1000));
  EXPECT_EQ(SocketWaitReadable(server, 1000), 1);
  EXPECT_EQ(SocketRecv(server, buf, sizeof buf, 1000), 4);
  EXPECT_EQ(std::string(buf, 4), "ping");

  // Much more than the socket buffers hold goes whole while the peer reads.
  std::string big(8 << 20, 'x');
  std::string got;
  std::thread reader([&] {
    char chunk[65536];
    long n;
    while ((n = SocketRecv(server, chunk, sizeof chunk, 5000)) > 0) got.append(chunk, n);
  });
  EXPECT_TRUE(SocketSendAll(client, big.data(), big.size(), 5000));
  SocketClose(client);
  reader.join();
  EXPECT_EQ(got.size(), big.size());

  // The peer is gone: a send fails and raises no SIGPIPE; a receive sees the end.
  EXPECT_FALSE(SocketSendAll(server, big.data(), big.size(), 1000));
  EXPECT_EQ(SocketRecv(server, buf, sizeof buf, 100), 0);
  SocketClose(server);
  SocketClose(listener);
  SocketClose(-1);
}

TEST(Socket, SendsPartsAsOneSend) {
  // Each send is one record on this pair, so a record shows what one send
  // carried.
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
  SocketPart parts[] = {{"head", 4}, {"", 0}, {"body", 4}, {"!", 1}};
  ASSERT_TRUE(SocketSendParts(pair[0], parts, 4, 1000));
  ASSERT_TRUE(SocketSendParts(pair[0], parts, 1, 1000));
  char buf[64];
  EXPECT_EQ(std::string(buf, recv(pair[1], buf, sizeof buf, 0)), "headbody!");
  EXPECT_EQ(std::string(buf, recv(pair[1], buf, sizeof buf, 0)), "head");
  // Nothing to send is sent at once; too many parts are refused whole.
  EXPECT_TRUE(SocketSendParts(pair[0], parts + 1, 1, 1000));
  EXPECT_TRUE(SocketSendParts(pair[0], nullptr, 0, 1000));
  SocketPart many[9];
  for (SocketPart& part : many) part = {"x", 1};
  EXPECT_FALSE(SocketSendParts(pair[0], many, 9, 1000));
  EXPECT_EQ(recv(pair[1], buf, sizeof buf, MSG_DONTWAIT), -1);
  SocketClose(pair[0]);
  SocketClose(pair[1]);

  // Parts larger than the socket buffers, which the system takes a piece
  // at a time, cut inside a part: they arrive whole and in order.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  std::string a(3 << 20, 'a'), b(5 << 20, 'b');
  for (size_t i = 0; i < a.size(); i += 4093) a[i] = (char)i;
  for (size_t i = 0; i < b.size(); i += 4091) b[i] = (char)i;
  std::string got;
  std::thread reader([&] {
    char chunk[65536];
    long n;
    while ((n = SocketRecv(pair[1], chunk, sizeof chunk, 5000)) > 0) got.append(chunk, n);
  });
  SocketPart big[] = {{a.data(), a.size()}, {"|", 1}, {b.data(), b.size()}};
  EXPECT_TRUE(SocketSendParts(pair[0], big, 3, 5000));
  SocketClose(pair[0]);
  reader.join();
  EXPECT_TRUE(got == a + "|" + b);
  SocketClose(pair[1]);
}

TEST(Socket, WaitsEndAtTheirDeadlines) {
  // On a clock of the test's own, each wait lasts exactly its deadline.
  FakeClock clock;
  auto msSince = [&clock](long long start) { return clock.NowMs() - start; };
  int listener = SocketListen("127.0.0.1", 0, 1);
  ASSERT_GE(listener, 0);
  long long start = clock.NowMs();
  EXPECT_EQ(SocketAccept(listener, 100), -1);
  EXPECT_EQ(msSince(start), 100);

  // A port where nothing listens refuses at once.
  int port = SocketLocalPort(listener);
  SocketClose(listener);
  start = clock.NowMs();
  EXPECT_EQ(SocketConnect("127.0.0.1", port, 2000), -1);
  EXPECT_EQ(msSince(start), 0);

  // A peer that never reads: the send gives up at its deadline.
  listener = SocketListen("127.0.0.1", 0, 1);
  int client = SocketConnect("127.0.0.1", SocketLocalPort(listener), 2000);
  ASSERT_GE(client, 0);
  std::string big(64 << 20, 'y');
  start = clock.NowMs();
  EXPECT_FALSE(SocketSendAll(client, big.data(), big.size(), 200));
  EXPECT_EQ(msSince(start), 200);
  SocketClose(client);
  SocketClose(listener);
}

TEST(Socket, RefusesWhatItCannotUse) {
  EXPECT_EQ(SocketConnect(nullptr, 80, 100), -1);
  EXPECT_EQ(SocketConnect("127.0.0.1", 70000, 100), -1);
  EXPECT_EQ(SocketConnect("no such host.invalid", 80, 100), -1);
  EXPECT_EQ(SocketListen("127.0.0.1", -1, 1), -1);
  EXPECT_EQ(SocketLocalPort(-1), -1);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(IsCloseOnExec(fds[0]));
  EXPECT_TRUE(SetCloseOnExec(fds[0]));
  EXPECT_TRUE(IsCloseOnExec(fds[0]));
  close(fds[0]);
  close(fds[1]);
  EXPECT_FALSE(SetCloseOnExec(-1));
}

}  // namespace
