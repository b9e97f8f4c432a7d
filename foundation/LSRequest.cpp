#include "LSRequest.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "DroppedMessage.h"
#include "JsonTopMembers.h"

void* (*LSRequest::s_pRealloc)(void*, size_t) = realloc;

namespace {

// The header name, matched in any letter case. Its first letter occurs
// nowhere else in it, so a byte that breaks a match can only start a new one.
const char kHeaderName[] = "content-length:";
const int kHeaderNameLength = sizeof kHeaderName - 1;  // 15
// How much of what is skipped the report shows.
const size_t kShownBytes = 40;

int Lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// How much of the header name stands just before and including `c`, when
// `matched` of it stood before `c`.
int Match(int matched, int c) {
  c = Lower(c);
  if (c == kHeaderName[matched]) return matched + 1;
  return c == kHeaderName[0] ? 1 : 0;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length after the header name: leading white space, an optional "+",
// digits (whatever follows them is ignored). -1 when there are no digits,
// a "-" comes first, or the digits are more than a 64-bit value holds: such
// a header is as malformed as a negative one, and waiting for that many
// bytes would lose every later message. A length that an unsigned 64-bit
// value holds but a signed one does not is waited for as the largest one.
long long ParseLength(const char* p) {
  while (IsSpace(*p)) ++p;
  if (*p == '+') ++p;
  if (*p < '0' || *p > '9') return -1;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    unsigned digit = (unsigned)(*p - '0');
    if (value > (ULLONG_MAX - digit) / 10) return -1;
    value = value * 10 + digit;
  }
  return value > (unsigned long long)LLONG_MAX ? LLONG_MAX : (long long)value;
}

}  // namespace

LSRequest::LSRequest(FILE* in)
    : m_pBuffer((char*)malloc(kInitialCapacity)),
      m_capacity(kInitialCapacity),
      m_readLen(0),
      m_contentLength(0),
      m_discardedLength(0),
      m_unheldMembers(0),
      m_skippedLength(0),
      m_in(in),
      m_taken(0),
      m_carried(0),
      m_report(nullptr),
      m_name(""),
      m_unheldNames(nullptr),
      m_giveBackLargeBuffer(false) {
  // What is shown of skipped bytes never needs more room while reading.
  m_firstBytes.reserve(kShownBytes);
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

void LSRequest::ReportTo(FILE* report, const char* name) {
  m_report = report;
  m_name = name ? name : "";
}

void LSRequest::KeepUnheldMembers(const char* const* names) { m_unheldNames = names; }

void LSRequest::GiveBackLargeBuffer(bool giveBack) { m_giveBackLargeBuffer = giveBack; }

// The previous message is done with: a buffer it grew far beyond its first
// size goes back to that size. Should that fail, the large one stays.
void LSRequest::ShrinkLargeBuffer() {
  if (!m_giveBackLargeBuffer || m_capacity <= kGiveBackAbove) return;
  if (void* smaller = s_pRealloc(m_pBuffer, kInitialCapacity)) {
    m_pBuffer = (char*)smaller;
    m_capacity = kInitialCapacity;
  }
}

void LSRequest::Taken(const char* bytes, size_t length) {
  m_taken += (long long)length;
  if (m_firstBytes.size() < kShownBytes)
    m_firstBytes.append(bytes, std::min(length, kShownBytes - m_firstBytes.size()));
}

int LSRequest::Take() {
  int c = getc(m_in);
  if (c == EOF) return c;
  char byte = (char)c;
  Taken(&byte, 1);
  return c;
}

void LSRequest::SaySkipped(const char* where) {
  ReportSkipped(m_report, m_name, m_skippedLength, m_firstBytes, where);
}

// The input ended: what this read took is no message.
bool LSRequest::EndOfInput() {
  m_skippedLength = m_taken;
  SaySkipped("at the end of the input");
  m_readLen = 0;
  m_contentLength = 0;
  m_pBuffer[0] = '\0';
  return false;
}

// The bytes pass through the buffer, which holds nothing of them after.
bool LSRequest::Discard(long long length, JsonTopMembers* members) {
  while (length > 0) {
    size_t got = fread(m_pBuffer, 1, (size_t)std::min<long long>(length, m_capacity - 1), m_in);
    if (got == 0) return false;
    Taken(m_pBuffer, got);
    if (members) members->Scan(m_pBuffer, got);
    length -= (long long)got;
  }
  return true;
}

bool LSRequest::ReadBody(int length) {
  m_contentLength = length;
  while (m_readLen < m_contentLength) {
    size_t got = fread(m_pBuffer + m_readLen, 1, (size_t)(m_contentLength - m_readLen), m_in);
    if (got == 0) return false;
    Taken(m_pBuffer + m_readLen, got);
    m_readLen += (int)got;
  }
  m_pBuffer[m_readLen] = '\0';
  // A body that ends with the start of the header name may have taken the
  // next header's first bytes (its length one too long): the next read
  // goes on matching from there. Only its last bytes, one fewer than the
  // name, are matched, so no whole name is met.
  int matched = 0;
  for (int i = std::max(0, m_readLen - (kHeaderNameLength - 1)); i < m_readLen; ++i)
    matched = Match(matched, m_pBuffer[i]);
  m_carried = matched;
  return true;
}

bool LSRequest::Init() {
  m_readLen = 0;
  m_contentLength = 0;
  m_discardedLength = 0;
  m_unheldMembers = 0;
  m_skippedLength = 0;
  m_taken = 0;
  m_firstBytes.clear();
  if (m_capacity <= 0) return false;
  ShrinkLargeBuffer();
  m_pBuffer[0] = '\0';

  int matched = m_carried;
  m_carried = 0;
  long long length = -1;
  long long headerStart = 0;
  while (length < 0) {
    // Up to the header name; what comes before it is skipped.
    while (matched < kHeaderNameLength) {
      int c = Take();
      if (c == EOF) return EndOfInput();
      matched = Match(matched, c);
    }
    headerStart = m_taken > kHeaderNameLength ? m_taken - kHeaderNameLength : 0;
    matched = 0;
    // The length's line, then further header lines up to an empty one. A
    // header name among them starts the header anew: the one before it is
    // skipped.
    size_t stored = 0;
    const size_t room = (size_t)m_capacity - 1;
    bool lengthLine = true, emptyLine = false;
    for (;;) {
      int c = Take();
      if (c == EOF) return EndOfInput();
      matched = Match(matched, c);
      if (matched == kHeaderNameLength) break;
      if (c == '\n') {
        if (lengthLine) {
          m_pBuffer[stored] = '\0';
          length = ParseLength(m_pBuffer);
          lengthLine = false;
        } else if (emptyLine) {
          break;
        }
        emptyLine = true;
      } else if (c != '\r') {
        emptyLine = false;
        if (lengthLine && stored < room) m_pBuffer[stored++] = (char)c;
      }
    }
    // A header without a length, and what follows it up to the next
    // header name, is skipped.
    if (matched == kHeaderNameLength) length = -1;
  }
  m_pBuffer[0] = '\0';
  m_skippedLength = headerStart;
  SaySkipped("before a message header");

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
  if (keep) return ReadBody((int)length) || EndOfInput();

  // A body that memory could not hold (not one above the limit) may leave
  // the members asked for, which are small wherever they stand in it.
  JsonTopMembers members(m_unheldNames);
  bool pick = m_unheldNames && length <= kMaxContentLength;
  if (!Discard(length, pick ? &members : nullptr)) return EndOfInput();
  m_pBuffer[0] = '\0';
  if (pick) m_unheldMembers = members.Write(m_pBuffer, m_capacity);
  m_discardedLength = length;
  ReportThrownAway(m_report, m_name, length, kMaxContentLength);
  return true;
}
