// What the answer to a request needs when its message cannot be taken
// whole (its JSON cut short, or no memory to hold it): whether it is a
// request, and its "seq" and "command" as far as they can be read whole.
#pragma once

#include <string>

class JsonObject;

struct RequestHead {
  // The request's "seq" as RequestSeq reads it; 0 when it was cut.
  int seq = 0;
  // Its "command"; empty when it has none whole.
  std::string command;
};

// The members a head is read from: "type", "seq" and "command", ended by
// null.
extern const char* const kRequestHeadMembers[];

// Whether `value` (a message's "type") is the string `word` in any letter
// case, whole (a NUL byte inside the text makes it another text).
bool IsMessageType(JsonObject* value, const char* word);
// From the tree of a message whose JSON ends inside `cut` (null when the
// end cut no value): true for a request whose "type" the end left whole,
// with `head` filled; false for anything else.
bool RequestHeadOf(JsonObject* message, JsonObject* cut, RequestHead& head);
// The same from a message's text, of which only "type", "seq" and
// "command" are held: for a text too large to be held as a tree. A command
// that memory cannot hold is left empty; false when memory is short even
// for the rest. `whole`, when given, tells
// whether the text's JSON was complete.
bool ReadRequestHead(const char* text, RequestHead& head, bool* whole = nullptr);
