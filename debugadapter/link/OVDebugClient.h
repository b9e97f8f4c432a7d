// The adapter's end of the TCP connection to the interpreter's debug port:
// the connection and its handshake, the commands and queries sent as
// frames, and the poll that receives the messages that have arrived and
// reports each to the listener. Its frames are sent and received as
// LinkFrames has it, into the client's own buffer.
#pragma once

#include "IDebugClient.h"
#include "LinkFrames.h"

class OVDebugClient : public IDebugClient, public LinkFrames {
 public:
  explicit OVDebugClient(IDebug* listener = nullptr);

  bool Connect(const char* host, int port) override;
  bool AddBreakpoint(const char* path, int line) override;
  bool ClearBreakpoints(const char* path) override;
  bool Continue() override;
  bool Next() override;
  bool StepIn() override;
  bool StepOut() override;
  bool Evaluate(const char* expression, int level, bool wireFlag) override;
  bool GetStack() override;
  bool SendUnusedMessage() override;
  void Poll() override;
  int Descriptor() override { return m_socket; }
  bool IsConnected() override { return m_socket >= 0; }

  void Close() override;
  // The type of the next message, received into the buffer; -2 when
  // nothing has arrived within `waitMs`; -1 when not connected or the
  // connection was lost (then closed and reported).
  int RecvMsg(int waitMs = 0);

  // Receives one frame from m_socket, which has something to read, as
  // LinkFrames::ReceiveFrame does, telling the listener what it refuses.
  int RecvFrame() { return ReceiveFrame(m_socket, m_pListener); }

  int m_socket;
  // When set, SendUnusedMessage sends nothing; nothing sets it.
  bool m_unusedMessageBlocked;
  // Receives every decoded message; not owned.
  IDebug* m_pListener;

 private:
  // Reports the message of `type` in the receive buffer to the listener.
  void Dispatch(int type);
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
