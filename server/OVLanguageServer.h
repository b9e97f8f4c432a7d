// The request loop of ovls, its method table and the answer envelope that
// every request handler uses.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "IHandle.h"
#include "Json.h"
#include "LSRequest.h"

// A message the server sends unasked.
class INotification {
 public:
  virtual void Send() = 0;
};

// Method name to handler; filled once by InitHandleMap (MethodTable.h).
extern std::map<std::string, IHandle*> g_HandleMap;

// Where the server writes its messages: standard output (tests replace it).
extern FILE* g_pServerOutput;

// Set when "shutdown" has come; "exit" then ends the process with status 0.
extern bool g_ShutdownReceived;
// -1 while the server serves; the process's exit status once "exit" came.
extern int g_ExitStatus;

// JSON-RPC error codes.
const int kParseError = -32700;
const int kMethodNotFound = -32601;
const int kInvalidParams = -32602;

// Handles the message that `request` holds. Every request (a message with
// "id" and "method") is answered: an unknown method with kMethodNotFound,
// and a request its handler left unanswered with kInvalidParams. A message
// whose JSON is cut short is never acted on (RefuseCutMessage). Anything
// else that cannot be handled is dropped.
void RunRequest(LSRequest& request);
// A message whose JSON ends inside a value, `cut` being the value the end
// cut short (or null): a request (it has an "id", and no "result" or
// "error" that would make it a response) is answered with
// kParseError and its id, or id null when the end cut the id; anything else
// is dropped and said on standard error.
void RefuseCutMessage(JsonObject* message, JsonObject* cut);

// Reads and handles one message after another until the input ends (status
// 0) or "exit" comes; returns the process's exit status. What the reader
// skips or throws away is said on standard error.
int RunRequestLoop(LSRequest& request);

// The answer envelope: a new object with "jsonrpc" "2.0" and the "id" of
// `message` as it was received (a number as that number, a string as that
// string; 0 when absent). The caller adds "result".
JsonRoot NewResponse(JsonObject* message);
// The request id as the envelope writes it, as JSON text.
std::string RequestIdText(JsonObject* message);
// Writes a response or notification tree as one framed message.
void SendMessage(JsonRoot& message);
// The answer whose "result" the record writes (`record.To`, as the records
// of ProtocolDef.h do); for a list of records, an array of them, empty when
// the list is.
template <class Record>
void SendResult(JsonObject* message, const Record& record) {
  JsonRoot response = NewResponse(message);
  record.To(response.m_pRoot->AddObject("result"));
  SendMessage(response);
}
template <class Record>
void SendResult(JsonObject* message, const std::vector<Record>& records) {
  JsonRoot response = NewResponse(message);
  JsonObject* result = response.m_pRoot->AddArray("result");
  for (const Record& record : records) record.To(result->PushObject());
  SendMessage(response);
}
// The answer written as text, for results of thousands of records that a
// tree would cost more to build than to find: `writeResult(out)` appends the
// result's text; the envelope around it is the one NewResponse makes, in the
// tree writer's order, so the text is what SendResult would send. `room` is
// reserved beforehand (about the answer's length).
template <class WriteResult>
std::string ResultText(JsonObject* message, size_t room, WriteResult&& writeResult) {
  std::string out;
  out.reserve(room);
  out += "{\"result\":";
  writeResult(out);
  out += ",\"jsonrpc\":\"2.0\",\"id\":";
  out += RequestIdText(message);
  out += '}';
  return out;
}
// The notification of `method` written as text: `writeParams(out)` appends
// its "params".
template <class WriteParams>
std::string NotificationText(const char* method, WriteParams&& writeParams) {
  std::string out = "{\"params\":";
  writeParams(out);
  out += ",\"method\":";
  Json::WriteString(out, method);
  out += ",\"jsonrpc\":\"2.0\"}";
  return out;
}
// Sends a message written as text.
void SendText(const std::string& text);
// The answer with "result" null.
void SendNullResult(JsonObject* message);
// The answer with "error" {"code", "message"}.
void SendError(JsonObject* message, int code, const char* text);
