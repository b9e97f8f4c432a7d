// The frames of the interpreter link: a 4-byte length, a 4-byte type and
// the payload. One frame is sent whole; one is received into the link's own
// buffer, which grows with the bytes that arrive. What a frame refused or
// cut short was is told to the listener.
#pragma once

#include <cstdint>

class IDebug;

class LinkFrames {
 public:
  // A payload longer than this ends the connection as a closed one: no
  // message of the protocol comes near it, and the length is the peer's.
  static constexpr uint32_t kMaxPayload = 64u * 1024 * 1024;
  static constexpr int kInitialCapacity = 4096;

  LinkFrames();
  ~LinkFrames();

  // Sends the 4-byte length, the 4-byte type and the payload, whole, in one
  // send (a short send goes on; a gone peer raises no SIGPIPE). False when
  // the frame could not be sent within kSendDeadlineMs.
  static bool SendMsg(int socket, int type, const void* payload, int length);
  // Receives exactly `n` bytes into `buffer` unless the peer closes or
  // errs first, or `timeoutMs` runs out. The result is n; 0 when the peer
  // closed first; -1 on an error or when the time ran out. n <= 0: 0.
  // `received`, when given, is set to the bytes that came in any case.
  static int RecvAll(int socket, void* buffer, int n, int timeoutMs, int* received = nullptr);

  // Receives one frame from `socket`, which has something to read: the
  // message type (a negative type from the peer reads as 0, a type that
  // nothing handles), with the payload in m_recvBuffer and its size in
  // m_recvLen; -1 when the connection is lost (closed, an error, or, told
  // to `listener` when there is one, a frame cut short by the peer's close,
  // a frame not whole within kFrameDeadlineMs or a length above
  // kMaxPayload). The buffer grows
  // with the bytes that arrive, never ahead of them, and ends exactly as
  // large as the largest payload seen.
  int ReceiveFrame(int socket, IDebug* listener);

  char* m_recvBuffer;
  int32_t m_recvLen;
  int32_t m_capacity;

 private:
  LinkFrames(const LinkFrames&) = delete;
  LinkFrames& operator=(const LinkFrames&) = delete;
};
