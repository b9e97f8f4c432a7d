/*
 * Builds the protocol's JSON messages and writes them out. The New functions return a message that
 * has no "seq" of its own yet, so the caller can still add members such as a body. SendDapMessage
 * then numbers it, turns it into text and passes it to LSResponse with g_pAdapterOutput.
 */
#include "DapMessage.h"

#include "DebugSession.h"
#include "LSResponse.h"

FILE* g_pAdapterOutput = stdout;

int RequestSeq(JsonObject* message) { return JsonIntMember(message, "seq"); }

JsonRoot NewResponse(int requestSeq, const std::string& command) {
  JsonRoot response = Json::CreteEmptyJson();
  response.m_pRoot->AddString("type", "response");
  response.m_pRoot->AddInt("request_seq", requestSeq);
  response.m_pRoot->AddString("command", command);
  response.m_pRoot->AddBool("success", true);
  return response;
}

JsonRoot NewErrorResponse(int requestSeq, const std::string& command, const std::string& message) {
  JsonRoot response = Json::CreteEmptyJson();
  response.m_pRoot->AddString("type", "response");
  response.m_pRoot->AddInt("request_seq", requestSeq);
  response.m_pRoot->AddString("command", command);
  // A client tells a refusal by "success" alone; without it the answer
  // would read as neither.
  response.m_pRoot->AddBool("success", false);
  response.m_pRoot->AddString("message", message);
  return response;
}

// The text "Cannot start" with the cause "no file" gives "Cannot start (no file)"; an empty cause
// adds no brackets.
std::string WithCause(const std::string& text, const std::string& cause) {
  return cause.empty() ? text : text + " (" + cause + ")";
}

JsonRoot NewEvent(const std::string& event) {
  JsonRoot message = Json::CreteEmptyJson();
  message.m_pRoot->AddString("type", "event");
  message.m_pRoot->AddString("event", event);
  return message;
}

JsonRoot NewReverseRequest(const std::string& command) {
  JsonRoot message = Json::CreteEmptyJson();
  message.m_pRoot->AddString("type", "request");
  message.m_pRoot->AddString("command", command);
  message.m_pRoot->AddObject("arguments");
  return message;
}

void SendDapMessage(JsonRoot& message) {
  if (!message.m_pRoot) return;
  // One counter serves responses, events and reverse requests, so the numbers follow the order of
  // sending, not of building. A message without a root has returned above and uses up no number.
  message.m_pRoot->AddInt("seq", g_DebugSession.m_seq++);
  std::string text = Json::CreateString(message);
  LSResponse(text.c_str(), g_pAdapterOutput);
}

void SendResponse(int requestSeq, const std::string& command) {
  JsonRoot response = NewResponse(requestSeq, command);
  SendDapMessage(response);
}
