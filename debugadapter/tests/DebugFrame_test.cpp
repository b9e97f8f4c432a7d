// Frames over a socket pair, through the client's framing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "DebugDeadlines.h"
#include "DebugMessageType.h"
#include "FakeClock.h"
#include "OVDebugClient.h"
#include "WireBytes.h"

namespace {

// Joins a client on fds[0] to a bare descriptor, fds[1], on which the tests play the peer and read
// or write raw bytes. Both ends belong to the fixture, which closes them in TearDown.
class FramePair : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    client.m_socket = fds[0];
  }
  void TearDown() override {
    close(fds[0]);
    // ClosePeer leaves -1 here, which keeps the same descriptor number from being closed twice.
    if (fds[1] >= 0) close(fds[1]);
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  void ClosePeer() {
    close(fds[1]);
    fds[1] = -1;
  }
  // Built from the received length rather than up to a zero byte, since encoded texts carry their
  // terminator inside the payload.
  std::string Payload() const { return std::string(client.m_recvBuffer, client.m_recvLen); }

  int fds[2];
  OVDebugClient client;
};

TEST_F(FramePair, SendsHeaderAndPayload) {
  // Text("a") takes 6 bytes (a length of 2, the letter, a zero) and the two integers 8, which
  // gives the 14, or 0e, in the expected header.
  std::string payload = Text("a") + I32(2) + I32(1);
  ASSERT_TRUE(OVDebugClient::SendMsg(fds[0], DM_EVALUATE, payload.data(), (int)payload.size()));
  ASSERT_TRUE(OVDebugClient::SendMsg(fds[0], DM_CLEAR_BREAKPOINTS, nullptr, 0));
  char buf[64];
  ssize_t n = read(fds[1], buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n), Hex("0e 00 00 00 09 00 00 00"
                                     "02 00 00 00 61 00 02 00 00 00 01 00 00 00"
                                     "00 00 00 00 04 00 00 00"));
}

// Each execution command is its own message, with an empty payload: a step
// that sent another's type would take the script elsewhere than the editor
// asked.
TEST_F(FramePair, EachExecutionCommandSendsItsOwnType) {
  const struct {
    const char* name;
    bool (OVDebugClient::*send)();
    DebugMessageType type;
  } cases[] = {
      {"Continue", &OVDebugClient::Continue, DM_CONTINUE},
      {"Next", &OVDebugClient::Next, DM_NEXT},
      {"StepIn", &OVDebugClient::StepIn, DM_STEP_IN},
      {"StepOut", &OVDebugClient::StepOut, DM_STEP_OUT},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE((client.*c.send)()) << c.name;
    char buf[16];
    // Each command is read back before the next is sent, and the buffer holds twice the 8 bytes of
    // an empty frame, so extra bytes would show in the comparison.
    ssize_t n = read(fds[1], buf, sizeof buf);
    ASSERT_GE(n, 0) << c.name;
    EXPECT_EQ(std::string(buf, (size_t)n), U32(0) + I32(c.type)) << c.name;
  }
}

// Each frame leaves in one send: sent apart, a small payload waits for the
// acknowledgement of its header. On this pair each send is one record.
TEST(FrameSend, EachFrameIsOneSend) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
  const std::string payloads[] = {"", Text("a") + I32(2) + I32(1), std::string(3000, 'p')};
  for (const std::string& payload : payloads) {
    ASSERT_TRUE(OVDebugClient::SendMsg(pair[0], DM_EVALUATE, payload.data(), (int)payload.size()));
    // One byte longer than the expected frame, so that a record that is too long is seen and not
    // cut to a matching size.
    std::string record(8 + payload.size() + 1, '\0');
    // Does not wait: if nothing was sent, the test fails here instead of hanging.
    ssize_t n = recv(pair[1], &record[0], record.size(), MSG_DONTWAIT);
    ASSERT_GE(n, 0) << payload.size();
    record.resize((size_t)n);
    EXPECT_EQ(record, U32((uint32_t)payload.size()) + I32(DM_EVALUATE) + payload);
  }
  close(pair[0]);
  close(pair[1]);
}

// All four frames are in the socket before the first receive, so each call must stop exactly at
// the end of its own frame and leave the next one whole.
TEST_F(FramePair, ReceivesFramesOfEverySize) {
  std::string big(10000, 'b');
  Write(U32(0) + I32(DM_NO_VALUE));
  Write(U32(3) + I32(DM_VALUE) + "abc");
  Write(U32((uint32_t)big.size()) + I32(DM_STACK) + big);
  Write(U32(1) + I32(-1) + "z");  // a negative type is no type at all
  EXPECT_EQ(client.RecvFrame(), DM_NO_VALUE);
  EXPECT_EQ(client.m_recvLen, 0);
  EXPECT_EQ(client.RecvFrame(), DM_VALUE);
  EXPECT_EQ(Payload(), "abc");
  EXPECT_EQ(client.m_capacity, OVDebugClient::kInitialCapacity);
  EXPECT_EQ(client.RecvFrame(), DM_STACK);
  EXPECT_EQ(Payload(), big);
  EXPECT_EQ(client.m_capacity, 10000);  // exactly the largest payload
  // The result -1 is kept for a lost connection, so a type of -1 on the wire comes back as 0, with
  // its payload still read.
  EXPECT_EQ(client.RecvFrame(), 0);
  EXPECT_EQ(Payload(), "z");
  ClosePeer();
  EXPECT_EQ(client.RecvFrame(), -1);
  EXPECT_EQ(client.m_capacity, 10000);
}

TEST_F(FramePair, ReceivesAFrameThatComesAByteAtATime) {
  std::string frame = U32(8) + I32(DM_READY) + Text("rdy");
  // Sends the 16 bytes, 8 of header and 8 of payload, 2 ms apart, so that length, type and payload
  // each have to be gathered over several reads. The thread borrows frame and fds by reference and
  // must be joined before they go.
  std::thread writer([&] {
    for (char c : frame) {
      ASSERT_EQ(write(fds[1], &c, 1), 1);
      usleep(2000);
    }
  });
  EXPECT_EQ(client.RecvFrame(), DM_READY);
  EXPECT_EQ(Payload(), Text("rdy"));
  writer.join();
}

TEST_F(FramePair, LostConnections) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"close inside the length", "\x05\x00"},
      {"close inside the type", U32(5) + "\x02"},
      {"close mid-payload", U32(5) + I32(DM_READY) + "ab"},
      {"length above the bound", U32(OVDebugClient::kMaxPayload + 1) + I32(DM_VALUE) + "x"},
      {"length 0x7fffffff", U32(0x7fffffff) + I32(DM_VALUE)},
      {"a negative length", I32(-1) + I32(DM_VALUE)},
  };
  for (const Case& c : cases) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_EQ(write(pair[1], c.bytes.data(), c.bytes.size()), (ssize_t)c.bytes.size());
    // The bytes already written can still be read after this close; then comes the end of the
    // stream, so a frame cut short ends at once and not at the deadline.
    close(pair[1]);
    OVDebugClient lost;
    lost.m_socket = pair[0];
    EXPECT_EQ(lost.RecvFrame(), -1) << c.name;
    EXPECT_EQ(lost.m_recvLen, 0) << c.name;
    // The buffer has not grown, so a length beyond the bound was refused before any memory was
    // taken for it.
    EXPECT_EQ(lost.m_capacity, OVDebugClient::kInitialCapacity) << c.name;
    close(pair[0]);
  }
}

TEST_F(FramePair, AFrameThatStopsMidwayMeetsTheDeadline) {
  // Announces 100 bytes and delivers 13. The peer stays open, so neither more data nor an end of
  // stream can finish the wait.
  Write(U32(100) + I32(DM_VALUE) + "only a little");
  FakeClock clock;
  long long start = clock.NowMs();
  EXPECT_EQ(client.RecvFrame(), -1);
  // The whole deadline, not a moment more: what came is read at once.
  EXPECT_EQ(clock.NowMs() - start, kFrameDeadlineMs);
}

TEST_F(FramePair, SendingToAGonePeerFailsWithoutSignal) {
  ClosePeer();
  // SIGPIPE would end the test binary here.
  EXPECT_FALSE(OVDebugClient::SendMsg(fds[0], DM_CONTINUE, nullptr, 0));
  EXPECT_FALSE(OVDebugClient::SendMsg(-1, DM_CONTINUE, nullptr, 0));
}

TEST_F(FramePair, SendsAPayloadLargerThanTheSocketBufferWhole) {
  std::string big(4 << 20, 'p');
  // Marks every 4093rd byte with the low byte of its offset: 00, then fd, then fa. A piece that is
  // lost or shifted then changes the text, which a run of equal letters would hide.
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = (char)i;
  std::string got;
  // The payload exceeds what the socket holds, so the send can finish only while another thread
  // drains the other end.
  std::thread reader([&] {
    OVDebugClient peer;
    peer.m_socket = fds[1];
    ASSERT_EQ(peer.RecvFrame(), DM_VALUE);
    got.assign(peer.m_recvBuffer, peer.m_recvLen);
  });
  EXPECT_TRUE(OVDebugClient::SendMsg(fds[0], DM_VALUE, big.data(), (int)big.size()));
  reader.join();
  // Compared as a plain condition so that a failure does not print two texts of 4 MiB.
  EXPECT_TRUE(got == big);
}

}  // namespace
