#include "LinkFrames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Clock.h"
#include "DebugDeadlines.h"
#include "DebugMessageType.h"
#include "IDebugClient.h"
#include "Socket.h"

namespace {

// Why a frame that ran into its deadline is refused.
std::string NotWhole() { return "not whole within " + std::to_string(kFrameDeadlineMs) + " ms"; }

// Why a frame that the peer's close cut short is refused: `got` of its
// `whole` bytes (of `part`: "header " or "") came.
std::string ClosedAfter(uint32_t got, uint32_t whole, const char* part) {
  return "the link closed after " + std::to_string(got) + " of its " + std::to_string(whole) + " " +
         part + "bytes";
}

// A frame of `type` that announced `length` bytes is refused for the reason
// `why` (its length above kMaxPayload, or its bytes not all there by the
// frame deadline or when the link closed): tells `listener` what was
// refused and why; -1, the connection lost.
int Refuse(IDebug* listener, int type, uint32_t length, const char* why) {
  if (!listener) return -1;
  const char* name = type == DM_VALUE      ? "a value reply"
                     : type == DM_STACK    ? "a stack reply"
                     : type == DM_STOPPED  ? "a stop message"
                     : type == DM_NO_VALUE ? "a no-value reply"
                                           : "a message";
  char what[256];
  snprintf(what, sizeof what,
           "refused %s of %u bytes from the interpreter (type %d): %s; the connection is closed",
           name, length, type, why);
  listener->OnRefused(what);
  return -1;
}

}  // namespace

LinkFrames::LinkFrames()
    : m_recvBuffer((char*)malloc(kInitialCapacity)),
      m_recvLen(0),
      m_capacity(m_recvBuffer ? kInitialCapacity : 0) {}

LinkFrames::~LinkFrames() { free(m_recvBuffer); }

bool LinkFrames::SendMsg(int socket, int type, const void* payload, int length) {
  if (socket < 0 || length < 0 || (length > 0 && !payload)) return false;
  unsigned char header[8];
  uint32_t n = (uint32_t)length;
  uint32_t t = (uint32_t)type;
  memcpy(header, &n, 4);
  memcpy(header + 4, &t, 4);
  // Header and payload in one send: sent apart, the payload of a small
  // frame would wait for the acknowledgement of its header.
  SocketPart parts[2] = {{header, sizeof header}, {payload, (size_t)length}};
  return SocketSendParts(socket, parts, 2, kSendDeadlineMs);
}

int LinkFrames::RecvAll(int socket, void* buffer, int n, int timeoutMs, int* received) {
  int got = 0;
  if (received) *received = 0;
  if (n <= 0) return 0;
  long long deadline = g_pClock->NowMs() + timeoutMs;
  char* p = (char*)buffer;
  while (got < n) {
    long long left = deadline - g_pClock->NowMs();
    long r = SocketRecv(socket, p + got, (size_t)(n - got), left > 0 ? (int)left : 0);
    if (r == 0) return 0;
    if (r < 0) {
      if (r == -2 && left > 0) continue;  // woken without data: wait on
      return -1;
    }
    got += (int)r;
    if (received) *received = got;
  }
  return n;
}

int LinkFrames::ReceiveFrame(int socket, IDebug* listener) {
  m_recvLen = 0;
  long long deadline = g_pClock->NowMs() + kFrameDeadlineMs;
  // A peer that stops sending half-way through a frame but keeps the link
  // open runs into the deadline; one that closes the link half-way has cut
  // its frame at once. Either is told, with what came; a close between
  // frames is an end, not a fault.
  auto cutShort = [&] { return g_pClock->NowMs() >= deadline; };
  unsigned char header[8];
  int came = 0;
  int r = RecvAll(socket, header, sizeof header, kFrameDeadlineMs, &came);
  if (r != (int)sizeof header) {
    std::string why = r < 0 && cutShort() ? "its header was " + NotWhole()
                      : came > 0          ? ClosedAfter(came, sizeof header, "header ")
                                          : "";
    if (!why.empty() && listener)
      listener->OnRefused(
          ("refused a frame from the interpreter: " + why + "; the connection is closed").c_str());
    return -1;
  }
  uint32_t length;
  int32_t type;
  memcpy(&length, header, 4);
  memcpy(&type, header + 4, 4);
  // Read unsigned, a "negative" length is above the bound as well.
  if (length > kMaxPayload)
    return Refuse(
        listener, type, length,
        ("the bound of a frame is " + std::to_string(kMaxPayload) + " bytes (64 MiB)").c_str());
  uint32_t got = 0;
  while (got < length) {
    if (got == (uint32_t)m_capacity) {
      // Grow with what has arrived: doubling, but never past the length.
      uint64_t grown = (uint64_t)m_capacity * 2;
      if (grown < (uint64_t)kInitialCapacity) grown = kInitialCapacity;
      if (grown > length) grown = length;
      char* bigger = (char*)realloc(m_recvBuffer, (size_t)grown);
      if (!bigger) return -1;
      m_recvBuffer = bigger;
      m_capacity = (int32_t)grown;
    }
    uint32_t want = length - got;
    if (want > (uint32_t)m_capacity - got) want = (uint32_t)m_capacity - got;
    long long left = deadline - g_pClock->NowMs();
    r = RecvAll(socket, m_recvBuffer + got, (int)want, left > 0 ? (int)left : 0, &came);
    if (r != (int)want)
      return Refuse(listener, type, length,
                    (r < 0 && cutShort() ? "it was " + NotWhole()
                                         : ClosedAfter(got + (uint32_t)came, length, ""))
                        .c_str());
    got += want;
  }
  m_recvLen = (int32_t)length;
  return type < 0 ? 0 : type;
}
