// The adapter's end of the TCP connection to the interpreter's debug port:
// the connection and its handshake, the commands and queries sent as
// frames, and the poll that receives the messages that have arrived and
// reports each to the listener. The framing sends one frame whole and receives one frame
// into the client's own buffer.
#pragma once

#include <cstdint>

#include "IDebugClient.h"

class OVDebugClient : public IDebugClient {
 public:
  // A payload longer than this ends the connection as a closed one: no
  // message of the protocol comes near it, and the length is the peer's.
  static constexpr uint32_t kMaxPayload = 64u * 1024 * 1024;
  static constexpr int kInitialCapacity = 4096;

  explicit OVDebugClient(IDebug* listener = nullptr);
  ~OVDebugClient();

  bool Connect(const char* host, int port) override;
  bool AddBreakpoint(const char* path, int line) override;
  bool ClearBreakpoints(const char* path) override;
  bool Continue() override;
  bool Next() override;
  bool StepIn() override;
  bool StepOut() override;
  bool Evaluate(const char* expression, int level, bool flag) override;
  bool GetStack() override;
  bool SendMessage11() override;
  void Poll() override;
  int Descriptor() override { return m_socket; }
  bool IsConnected() override { return m_socket >= 0; }

  void Close() override;
  // The type of the next message, received into the buffer; -2 when
  // nothing has arrived within `waitMs`; -1 when not connected or the
  // connection was lost (then closed and reported).
  int RecvMsg(int waitMs = 0);

  // Sends the 4-byte length, the 4-byte type and the payload, whole, in one
  // send (a short send goes on; a gone peer raises no SIGPIPE). False when
  // the frame could not be sent within kSendDeadlineMs.
  static bool SendMsg(int socket, int type, const void* payload, int length);
  // Receives exactly `n` bytes into `buffer` unless the peer closes or
  // errs first, or `timeoutMs` runs out. The result is n; 0 when the peer
  // closed first; -1 on an error or when the time ran out. n <= 0: 0.
  static int RecvAll(int socket, void* buffer, int n, int timeoutMs);

  // Receives one frame from m_socket, which has something to read: the
  // message type (a negative type from the peer reads as 0, a type that
  // nothing handles), with the payload in m_recvBuffer and its size in
  // m_recvLen; -1 when the connection is lost (closed, an error, a frame
  // cut short, or, told to the listener, a frame not whole within
  // kFrameDeadlineMs or a length above kMaxPayload). The buffer grows with
  // the bytes that arrive, never ahead of them, and ends exactly as large as
  // the largest payload seen.
  int RecvFrame();

  int m_socket;
  // When set, SendMessage11 sends nothing; nothing sets it.
  bool m_block11;
  // Receives every decoded message; not owned.
  IDebug* m_pListener;
  char* m_recvBuffer;
  int32_t m_recvLen;
  int32_t m_capacity;

 private:
  // Reports the message of `type` in the receive buffer to the listener.
  void Dispatch(int type);
  // A frame of `type` that announced `length` bytes is refused for the
  // reason `why` (its length above kMaxPayload, or its bytes not all there
  // by the frame deadline): tells the listener what was refused and why;
  // -1, the connection lost.
  int Refuse(int type, uint32_t length, const char* why);
  // Waits for DM_HELLO (anything else is passed over), answers it, then
  // waits for DM_READY and reports it; ends at the handshake deadline or a
  // lost connection.
  void HandShake();
  // Sends one frame with the payload of `w` (null: empty).
  bool Send(int type, const class BufferWriter* w);

  OVDebugClient(const OVDebugClient&) = delete;
  OVDebugClient& operator=(const OVDebugClient&) = delete;
};

// The one client of the process, made on the first call with `listener`;
// later calls return it and ignore their argument.
IDebugClient* GetDebugClient(IDebug* listener);
