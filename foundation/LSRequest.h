// Reading one message framed by a "Content-Length" header from a stream
// (standard input by default). The reader never goes deaf: what is no
// message (a stray byte, the rest of a body whose length was wrong, a header
// without a length) is skipped up to the next "Content-Length:", wherever it
// stands, even in the middle of a line, and said on the report stream.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class JsonTopMembers;

class LSRequest {
 public:
  static constexpr int kInitialCapacity = 1048576;
  // With GiveBackLargeBuffer, a buffer grown beyond this goes back to
  // kInitialCapacity when the next message is read.
  static constexpr int kGiveBackAbove = 4 * kInitialCapacity;
  // Bodies longer than this are read and thrown away.
  static constexpr long long kMaxContentLength = 52428800;

  explicit LSRequest(FILE* in = stdin);
  ~LSRequest();

  // Where the reader says what it skipped or threw away: one line
  // "NAME: ..." on `report` for each; with no stream (as made) it says
  // nothing.
  void ReportTo(FILE* report, const char* name);
  // The members of a body's JSON root (a list of names ended by null,
  // which must outlive the reader) that a body thrown away for lack of
  // memory (not for its length) leaves in the buffer, wherever they stand
  // in it, so that the caller can tell what it was (see m_unheldMembers);
  // null, as made, for none.
  void KeepUnheldMembers(const char* const* names);
  // Whether the memory that one large message grew the buffer to is given
  // back before the next is read (a buffer above kGiveBackAbove shrinks to
  // kInitialCapacity), so that what it held is free for the requests that
  // follow; off as made: the buffer then never shrinks.
  void GiveBackLargeBuffer(bool giveBack);

  // Reads one message: the header name "Content-Length:" (in any letter
  // case), the length, any further header lines up to the empty line, then
  // the body, which m_pBuffer then holds NUL-terminated. Bytes before the
  // header name are skipped, and so is a header whose length cannot be read
  // together with what follows it, up to the next header name. Returns
  // false at the end of the input or on a read error; nothing is stored
  // then (the buffer holds an empty text), and a message the input ended
  // in is skipped.
  bool Init();

  char* m_pBuffer;
  int m_capacity;
  int m_readLen;
  int m_contentLength;
  // The length of a body that the last Init read and threw away, because
  // it is above kMaxContentLength or the buffer could not grow for it;
  // 0 otherwise.
  long long m_discardedLength;
  // With KeepUnheldMembers, after a body thrown away because the buffer
  // could not grow for it: the length of the JSON object that m_pBuffer
  // holds, NUL-terminated, made of the members named there that the body
  // held whole (JsonTopMembers::Write); 0 otherwise, and when it held none
  // (m_pBuffer then holds an empty text).
  int m_unheldMembers;
  // The bytes the last Init skipped: before its header, or up to the end
  // of the input.
  long long m_skippedLength;
  FILE* m_in;

  // The allocator that grows the buffer (realloc); replaceable so that a
  // failed enlargement can be tested.
  static void* (*s_pRealloc)(void*, size_t);

 private:
  // The next byte, counted as Taken counts.
  int Take();
  // Counts bytes read, keeping the first of them for the report.
  void Taken(const char* bytes, size_t length);
  // Reads `length` bytes and throws them away, passing them to `members`
  // when it is not null; false at the end of the input.
  bool Discard(long long length, JsonTopMembers* members);
  // Reads `length` bytes into the buffer; false at the end of the input.
  bool ReadBody(int length);
  bool EndOfInput();
  void ShrinkLargeBuffer();
  void SaySkipped(const char* where);

  // The bytes the current Init has read, the first of them, and how much
  // of the header name the last body ended with (a body one byte too long
  // ends with the next header's first byte).
  long long m_taken;
  std::string m_firstBytes;
  int m_carried;
  FILE* m_report;
  const char* m_name;
  const char* const* m_unheldNames;
  bool m_giveBackLargeBuffer;

  LSRequest(const LSRequest&) = delete;
  LSRequest& operator=(const LSRequest&) = delete;
};
