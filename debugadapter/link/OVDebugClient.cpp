// The client's connection, handshake, sending operations and poll.
#include "OVDebugClient.h"

#include "BufferReader.h"
#include "BufferWriter.h"
#include "Clock.h"
#include "DebugDeadlines.h"
#include "DebugMessageType.h"
#include "DebugStack.h"
#include "DebugValue.h"
#include "Socket.h"

OVDebugClient::OVDebugClient(IDebug* listener)
    : m_socket(-1), m_unusedMessageBlocked(false), m_pListener(listener) {}

IDebugClient* GetDebugClient(IDebug* listener) {
  static OVDebugClient* s_client = new OVDebugClient(listener);
  return s_client;
}

bool OVDebugClient::Connect(const char* host, int port) {
  if (m_socket >= 0 || !host) return false;
  // The descriptor is close-on-exec: an interpreter started later must not
  // hold this connection open.
  int fd = SocketConnect(host, port, kConnectAttemptMs);
  if (fd < 0) return false;
  // Set before the handshake, because RecvMsg and Send both work on m_socket. A connection lost
  // during the handshake goes through Close, so m_socket may be -1 again when HandShake returns.
  m_socket = fd;
  HandShake();
  return true;
}

void OVDebugClient::HandShake() {
  long long deadline = g_pClock->NowMs() + kHandshakeDeadlineMs;
  bool helloSeen = false;
  for (;;) {
    long long left = deadline - g_pClock->NowMs();
    if (left <= 0) return;
    // Waits at most 50 ms at a time, or what is left: with 30 ms left, 30. A wait that brings
    // nothing gives -2, which goes round to the deadline check like an unexpected message.
    int type = RecvMsg(left > 50 ? 50 : (int)left);
    if (type == -1) return;
    if (!helloSeen) {
      // Anything before the interpreter's greeting (a READY included) is
      // passed over.
      if (type != DM_HELLO) continue;
      helloSeen = true;
      Send(DM_HELLO, nullptr);
      continue;
    }
    if (type != DM_READY) continue;
    BufferReader reader(m_recvBuffer, m_recvLen);
    const char* text = reader.ReadString();
    if (m_pListener) m_pListener->OnReady(text);
    return;
  }
}

int OVDebugClient::RecvMsg(int waitMs) {
  if (m_socket < 0) return -1;
  if (SocketWaitReadable(m_socket, waitMs) != 1) return -2;
  int type = RecvFrame();
  // ReceiveFrame turns a negative type from the peer into 0, so a negative result here can only
  // mean a lost connection. Callers need -1 and -2 kept apart: after -2 the link is still open.
  if (type < 0) {
    Close();
    return -1;
  }
  return type;
}

void OVDebugClient::Close() {
  if (m_socket < 0) return;
  SocketClose(m_socket);
  // Cleared before OnClose is called, so a Close from inside the listener returns at once and the
  // end of a connection is reported once.
  m_socket = -1;
  m_recvLen = 0;
  if (m_pListener) m_pListener->OnClose();
}

bool OVDebugClient::Send(int type, const BufferWriter* w) {
  if (m_socket < 0) return false;
  if (w)
    SendMsg(m_socket, type, w->GetBuffer(), w->GetLength());
  else
    SendMsg(m_socket, type, nullptr, 0);
  return true;
}

bool OVDebugClient::AddBreakpoint(const char* path, int line) {
  if (m_socket < 0) return false;
  BufferWriter w;
  w.WriteString(path);
  w.WriteInt32((unsigned)line);
  return Send(DM_ADD_BREAKPOINT, &w);
}

bool OVDebugClient::ClearBreakpoints(const char* path) {
  if (m_socket < 0) return false;
  // Without a path the frame carries no payload at all, rather than an empty string.
  if (!path) return Send(DM_CLEAR_BREAKPOINTS, nullptr);
  BufferWriter w;
  w.WriteString(path);
  return Send(DM_CLEAR_BREAKPOINTS, &w);
}

bool OVDebugClient::Continue() { return Send(DM_CONTINUE, nullptr); }
bool OVDebugClient::Next() { return Send(DM_NEXT, nullptr); }
bool OVDebugClient::StepIn() { return Send(DM_STEP_IN, nullptr); }
bool OVDebugClient::StepOut() { return Send(DM_STEP_OUT, nullptr); }
bool OVDebugClient::GetStack() { return Send(DM_GET_STACK, nullptr); }

bool OVDebugClient::Evaluate(const char* expression, int level, bool wireFlag) {
  if (m_socket < 0) return false;
  BufferWriter w;
  w.WriteString(expression);
  w.WriteInt32((unsigned)level);
  w.WriteInt32(wireFlag ? 1 : 0);
  return Send(DM_EVALUATE, &w);
}

bool OVDebugClient::SendUnusedMessage() {
  if (m_unusedMessageBlocked) return false;
  return Send(DM_MESSAGE_11, nullptr);
}

void OVDebugClient::Poll() {
  // Every frame that has arrived is read, not one per poll: a flood of
  // frames must not hold back the replies behind it.
  const long long end = g_pClock->NowMs() + kPollBudgetMs;
  uint64_t bytes = 0;
  while (m_socket >= 0) {
    int type = RecvMsg(0);
    // Nothing more has arrived, or the connection was lost (reported).
    if (type < 0) return;
    // Counted before Dispatch, which sets m_recvLen to 0 for some types. The 8 is the frame's
    // header, so empty frames use up the budget too; a 100-byte payload counts as 108.
    bytes += 8 + (uint64_t)m_recvLen;
    Dispatch(type);
    // Checked after the dispatch, so a frame that has been received is reported before the poll
    // ends. What is still unread waits in the socket for the next poll.
    if (bytes >= kPollBudgetBytes || g_pClock->NowMs() >= end) return;
  }
}

void OVDebugClient::Dispatch(int type) {
  if (!m_pListener) return;
  switch (type) {
    case DM_STOPPED: {
      BufferReader r(m_recvBuffer, m_recvLen);
      m_recvLen = 0;
      // The payload holds reason, file, line, function and thread in this order, while OnStopped
      // takes the function before the file: the reads must not be reordered to match the call.
      const char* reason = r.ReadString();
      const char* file = r.ReadString();
      int line = r.ReadInt32();
      const char* function = r.ReadString();
      int thread = r.ReadInt32();
      m_pListener->OnStopped(reason, function, file, line, thread);
      break;
    }
    case DM_NO_VALUE:
      m_pListener->OnNoValue();
      break;
    case DM_VALUE: {
      BufferReader r(m_recvBuffer, m_recvLen);
      m_recvLen = 0;
      DebugValue* value = ReadDebugValue(r);
      // The value is freed as soon as OnValue returns, so a listener must copy what it keeps. The
      // stack reply below likewise ends with its block.
      m_pListener->OnValue(value);
      FreeDebugValue(value);
      break;
    }
    case DM_STACK: {
      BufferReader r(m_recvBuffer, m_recvLen);
      m_recvLen = 0;
      DebugStack stack(r);
      m_pListener->OnStack(&stack);
      break;
    }
    default:
      // A message nothing handles (a late HELLO or READY among them).
      break;
  }
}
