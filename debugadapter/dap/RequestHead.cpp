/*
 * Reads from a message just enough to answer it. ReadRequestHead parses a few members out of the
 * text and hands the small tree to RequestHeadOf, which compares each value with `cut` and treats
 * the one the end broke off as missing.
 */
#include "RequestHead.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "DapMessage.h"
#include "Json.h"

const char* const kRequestHeadMembers[] = {"type", "seq", "command", nullptr};

bool IsMessageType(JsonObject* value, const char* word) {
  std::string text;
  // strcasecmp stops at the first NUL, so the sizes are compared too: "request", a NUL and "x"
  // make 9 bytes against 7.
  return JsonText(value, text) && text.size() == strlen(word) &&
         strcasecmp(text.c_str(), word) == 0;
}

bool RequestHeadOf(JsonObject* message, JsonObject* cut, RequestHead& head) {
  if (!message) return false;
  JsonObject* type = message->GetValue("type");
  if (type == cut || !IsMessageType(type, "request")) return false;
  head.seq = message->GetValue("seq") != cut ? RequestSeq(message) : 0;
  // Cleared first, because a cut command is never read and would leave the caller's old text
  // standing.
  head.command.clear();
  JsonObject* command = message->GetValue("command");
  if (command != cut) JsonText(command, head.command);
  return true;
}

bool ReadRequestHead(const char* text, RequestHead& head, bool* whole) {
  // A command too long for the memory left is given up, not the request's
  // "seq".
  static const char* const kWithoutCommand[] = {"type", "seq", nullptr};
  for (const char* const* members : {kRequestHeadMembers, kWithoutCommand}) {
    try {
      JsonEnding ending;
      JsonRoot root = Json::CreateJsonMembers(text, members, ending);
      if (whole) *whole = ending.whole;
      return RequestHeadOf(root.m_pRoot, ending.cut, head);
    } catch (const std::bad_alloc&) {
    }
  }
  return false;
}
