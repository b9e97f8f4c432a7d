// Reading one message framed by a "Content-Length" header from a stream
// (standard input by default).
#pragma once

#include <cstddef>
#include <cstdio>

class LSRequest {
 public:
  static constexpr int kInitialCapacity = 1048576;
  // Bodies longer than this are read and thrown away.
  static constexpr long long kMaxContentLength = 52428800;

  explicit LSRequest(FILE* in = stdin);
  ~LSRequest();

  // Reads one message: a header line, any further header lines up to the
  // empty line, then the body, which m_pBuffer then holds NUL-terminated.
  // A first line that is not a "Content-Length" header is read alone and
  // left in the buffer cut after its 14th character, with no body. Returns
  // false at the end of the input or on a read error; nothing is stored
  // then (the buffer holds an empty text), even when the input ended in
  // the middle of a message.
  bool Init();

  char* m_pBuffer;
  int m_capacity;
  int m_readLen;
  int m_contentLength;
  // The length of a body that the last Init read and threw away, because
  // it is above kMaxContentLength or the buffer could not grow for it;
  // 0 otherwise.
  long long m_discardedLength;
  FILE* m_in;

  // The allocator that grows the buffer (realloc); replaceable so that a
  // failed enlargement can be tested.
  static void* (*s_pRealloc)(void*, size_t);

 private:
  enum LineResult { LINE_OK, LINE_TOO_LONG, LINE_END_OF_INPUT };
  LineResult ReadHeaderLine(size_t& length);
  LineResult SkipLine(bool& empty);
  bool Discard(long long length);
  bool Fail();

  LSRequest(const LSRequest&) = delete;
  LSRequest& operator=(const LSRequest&) = delete;
};
