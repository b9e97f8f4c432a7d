// The envelope of every message the adapter writes: responses, error
// responses, events and reverse requests. Each is one JSON object written as
// one framed message; its "seq" is stamped when it is sent, from the
// envelope's one counter, so the messages on the wire count 1, 2, 3, ...
// whatever their kinds. Only the worker thread sends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "Json.h"

// Where the adapter writes its messages: standard output (tests replace it).
extern FILE* g_pAdapterOutput;
// The "seq" of the next message the adapter writes, whatever its kind:
// counted on by each message sent (tests set it back).
extern int g_nextMessageSeq;

// The "seq" of a received message as an integer; 0 when it is absent or
// not a number within the range of int.
int RequestSeq(JsonObject* message);

// A success response: "type" "response", "request_seq", "command" (the
// handler's own command name), "success" true. A handler with a body adds
// it: response.m_pRoot->AddObject("body").
JsonRoot NewResponse(int requestSeq, const std::string& command);
// An error response: as a response, with "success" false and "message";
// no "body".
JsonRoot NewErrorResponse(int requestSeq, const std::string& command, const std::string& message);
// An error text as the adapter has always given it, followed by what
// caused the failure: "text (cause)", or the text alone when no cause is
// known.
std::string WithCause(const std::string& text, const std::string& cause);
// An event: "type" "event", "event"; the sender adds "body" when it has one.
JsonRoot NewEvent(const std::string& event);
// A request to the editor: "type" "request", "command", and "arguments", an
// empty object that the sender fills (GetValue("arguments")).
JsonRoot NewReverseRequest(const std::string& command);

// Stamps "seq" with the envelope's counter, counts it on and writes the
// message.
void SendDapMessage(JsonRoot& message);
// How many responses (error responses too) the adapter has written: what
// tells whether a request that failed half-way was answered already.
unsigned long ResponsesSent();
// Where the elements of a list are written, one after another.
class DapListOut {
 public:
  // The text to append the next element to (whole, before the next call).
  std::string& Next();
  // Whether this call only measures the elements (the first of the two).
  bool Measuring() const { return m_out == nullptr; }

 private:
  friend void SendDapMessageWithList(JsonRoot& message, const char* key,
                                     const std::function<void(DapListOut&)>& elements);
  explicit DapListOut(FILE* out) : m_out(out) {}
  void Finish();
  // Writes the whole elements of the piece, then blanks up to `promised`
  // bytes of list: the end of a list that memory cut short.
  void FinishShort(size_t promised);

  FILE* m_out;  // null while measuring
  std::string m_piece;
  size_t m_whole = 0;  // the piece's bytes before the last element begun
  size_t m_count = 0;
  size_t m_length = 0;   // bytes measured or written
  size_t m_largest = 0;  // the longest piece
};

// As SendDapMessage, for a message whose array `key` (in the tree an empty
// array, the only member of that name) is filled by `elements`: it is
// called twice, once to measure the message and once to send it, and must
// write the same elements both times. They are written as they are made,
// so that a long list never stands in memory whole. Memory that runs short
// in the second call, once the header is out, ends the list behind the last
// element made whole: blanks keep the length promised, no second message
// is written into the frame, and the shortage is said on standard error.
void SendDapMessageWithList(JsonRoot& message, const char* key,
                            const std::function<void(DapListOut&)>& elements);
// Writes an error response (NewErrorResponse).
void SendDapErrorResponse(int requestSeq, const std::string& command, const std::string& message);
// A success response without a body.
void SendResponse(int requestSeq, const std::string& command);
