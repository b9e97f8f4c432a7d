#include "LSRequest.h"

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>

void* (*LSRequest::s_pRealloc)(void*, size_t) = realloc;

namespace {

const char kHeaderName[] = "Content-Length";
const size_t kHeaderNameLength = sizeof kHeaderName - 1;  // 14

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length after the header name, as strtoll reads it: leading white
// space, a sign, digits; saturating instead of wrapping; no digits give 0.
long long ParseLength(const char* p) {
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    int digit = *p - '0';
    if (value > (LLONG_MAX - digit) / 10) {
      value = LLONG_MAX;
      break;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace

LSRequest::LSRequest(FILE* in)
    : m_pBuffer((char*)malloc(kInitialCapacity)),
      m_capacity(kInitialCapacity),
      m_readLen(0),
      m_contentLength(0),
      m_discardedLength(0),
      m_in(in) {
  if (!m_pBuffer) {
    // Without memory for even the first buffer, every read reports the
    // end of the input; the tiny fallback keeps m_pBuffer a valid text.
    static char empty[2];
    m_pBuffer = empty;
    m_capacity = 0;
  }
  m_pBuffer[0] = '\0';
}

LSRequest::~LSRequest() {
  if (m_capacity > 0) free(m_pBuffer);
}

bool LSRequest::Fail() {
  m_readLen = 0;
  m_contentLength = 0;
  m_pBuffer[0] = '\0';
  return false;
}

// Reads one line into the start of the buffer, carriage returns dropped, up
// to and including its line feed, and NUL-terminates it. A line that does
// not fit is consumed up to its line feed and reported as too long.
LSRequest::LineResult LSRequest::ReadHeaderLine(size_t& length) {
  length = 0;
  bool tooLong = false;
  const size_t room = (size_t)m_capacity - 1;  // one byte for the NUL
  for (;;) {
    int c = getc(m_in);
    if (c == EOF) return LINE_END_OF_INPUT;
    if (c == '\r') continue;
    if (length < room)
      m_pBuffer[length++] = (char)c;
    else
      tooLong = true;
    if (c == '\n') break;
  }
  m_pBuffer[length] = '\0';
  return tooLong ? LINE_TOO_LONG : LINE_OK;
}

// Consumes one line without storing it; `empty` tells whether it held
// nothing but carriage returns.
LSRequest::LineResult LSRequest::SkipLine(bool& empty) {
  empty = true;
  for (;;) {
    int c = getc(m_in);
    if (c == EOF) return LINE_END_OF_INPUT;
    if (c == '\n') return LINE_OK;
    if (c != '\r') empty = false;
  }
}

// Reads `length` bytes and throws them away, keeping the stream in step.
bool LSRequest::Discard(long long length) {
  while (length > 0) {
    size_t chunk = (size_t)(length < m_capacity ? length : m_capacity);
    size_t got = fread(m_pBuffer, 1, chunk, m_in);
    if (got == 0) return false;
    length -= (long long)got;
  }
  return true;
}

bool LSRequest::Init() {
  m_readLen = 0;
  m_contentLength = 0;
  m_discardedLength = 0;
  if (m_capacity <= 0) return false;
  m_pBuffer[0] = '\0';

  size_t lineLength;
  LineResult line = ReadHeaderLine(lineLength);
  if (line == LINE_END_OF_INPUT) return Fail();
  if (line == LINE_TOO_LONG) {
    m_pBuffer[0] = '\0';
    return true;
  }
  if (lineLength > kHeaderNameLength) m_pBuffer[kHeaderNameLength] = '\0';
  if (lineLength < kHeaderNameLength || strcasecmp(m_pBuffer, kHeaderName) != 0)
    return true;  // not a header: no body; the next read starts afresh

  long long length =
      lineLength > kHeaderNameLength + 1 ? ParseLength(m_pBuffer + kHeaderNameLength + 1) : 0;
  if (length < 0) length = 0;
  bool keep = length <= kMaxContentLength;
  if (keep && length >= m_capacity) {
    long long grown = length + kInitialCapacity;
    void* bigger = s_pRealloc(m_pBuffer, (size_t)grown);
    if (bigger) {
      m_pBuffer = (char*)bigger;
      m_capacity = (int)grown;
    } else {
      keep = false;  // the old buffer stays; this body is thrown away
    }
  }

  // Further header lines up to the empty line that ends the header.
  for (;;) {
    bool empty;
    if (SkipLine(empty) == LINE_END_OF_INPUT) return Fail();
    if (empty) break;
  }

  if (!keep) {
    if (!Discard(length)) return Fail();
    m_pBuffer[0] = '\0';
    m_discardedLength = length;
    return true;
  }

  m_contentLength = (int)length;
  while (m_readLen < m_contentLength) {
    size_t got = fread(m_pBuffer + m_readLen, 1, (size_t)(m_contentLength - m_readLen), m_in);
    if (got == 0) return Fail();
    m_readLen += (int)got;
  }
  m_pBuffer[m_readLen] = '\0';
  return true;
}
