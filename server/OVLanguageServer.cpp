#include "OVLanguageServer.h"

#include <cstring>

#include "DroppedMessage.h"
#include "ILogger.h"
#include "LSResponse.h"

std::map<std::string, IHandle*> g_HandleMap;
FILE* g_pServerOutput = stdout;
bool g_ShutdownReceived = false;
int g_ExitStatus = -1;

void RunRequest(LSRequest& request) {
  JsonEnding ending;
  JsonRoot root = Json::CreateJson(request.m_pBuffer, ending);
  JsonObject* message = root.m_pRoot;
  if (!message || message->m_type != JSON_MAP) return;
  if (!ending.whole) {
    RefuseCutMessage(message, ending.cut);
    return;
  }
  JsonObject* method = message->GetValue("method");
  if (!method) return;  // no method: not ours to answer (a response from the client)
  bool isRequest = message->GetValue("id") != nullptr;
  // The name whole: a NUL inside makes it another name.
  std::string name;
  auto entry = JsonText(method, name) ? g_HandleMap.find(name) : g_HandleMap.end();
  if (entry == g_HandleMap.end()) {
    if (isRequest) SendError(message, kMethodNotFound, "Method not found");
    return;
  }
  unsigned long sentBefore = LSResponse::SentCount();
  entry->second->Run(message);
  if (isRequest && g_ExitStatus < 0 && LSResponse::SentCount() == sentBefore)
    SendError(message, kInvalidParams, "Invalid params");
}

namespace {

// The id to echo: a number or a string as received, else none.
JsonObject* EchoedId(JsonObject* message) {
  JsonObject* id = message ? message->GetValue("id") : nullptr;
  return id && (id->m_type == JSON_NUMBER || id->m_type == JSON_STRING) ? id : nullptr;
}

// Sends `response`, an envelope with its id, as the error `code` with `text`.
void SendErrorResponse(JsonRoot& response, int code, const char* text) {
  JsonObject* error = response.m_pRoot->AddObject("error");
  error->AddInt("code", code);
  error->AddString("message", text);
  SendMessage(response);
}

}  // namespace

void RefuseCutMessage(JsonObject* message, JsonObject* cut) {
  JsonObject* id = message->GetValue("id");
  bool response = message->GetValue("result") || message->GetValue("error");
  if (id && !response) {
    // A request: answered, with its id when the end did not cut it (else
    // null, as for an id that cannot be told).
    JsonRoot response = Json::CreateEmptyJson();
    response.m_pRoot->AddString("jsonrpc", "2.0");
    if (id != cut && EchoedId(message))
      response.m_pRoot->AddOtherJson("id", id);
    else
      response.m_pRoot->AddJsonObject("id", new JsonObject());
    SendErrorResponse(response, kParseError, "Parse error");
    return;
  }
  // A notification, a response, or a message cut before its id: nobody
  // awaits an answer.
  std::string name;
  JsonObject* method = message->GetValue("method");
  bool named = method != cut && JsonText(method, name);
  ReportCutShort(stderr, "ovls", named ? &name : nullptr);
}

int RunRequestLoop(LSRequest& request) {
  request.ReportTo(stderr, "ovls");
  while (request.Init()) {
    g_pLog->Info("%s", request.m_pBuffer);
    RunRequest(request);
    if (g_ExitStatus >= 0) return g_ExitStatus;
  }
  return 0;
}

JsonRoot NewResponse(JsonObject* message) {
  JsonRoot response = Json::CreateEmptyJson();
  response.m_pRoot->AddString("jsonrpc", "2.0");
  if (JsonObject* id = EchoedId(message))
    response.m_pRoot->AddOtherJson("id", id);
  else
    response.m_pRoot->AddInt("id", 0);
  return response;
}

std::string RequestIdText(JsonObject* message) {
  std::string text;
  JsonObject* id = EchoedId(message);
  if (!id) return "0";
  if (id->m_type == JSON_STRING) {
    Json::WriteString(text, static_cast<JsonObjectString*>(id)->m_string);
  } else {
    JsonObjectNumber* number = static_cast<JsonObjectNumber*>(id);
    double slot;
    memcpy(&slot, &number->m_number, sizeof slot);
    Json::WriteNumber(text, slot, number->m_isDouble);
  }
  return text;
}

void SendMessage(JsonRoot& message) { SendText(Json::CreateString(message)); }

void SendText(const std::string& text) { LSResponse(text.c_str(), g_pServerOutput); }

void SendNullResult(JsonObject* message) {
  JsonRoot response = NewResponse(message);
  response.m_pRoot->AddJsonObject("result", new JsonObject());
  SendMessage(response);
}

void SendError(JsonObject* message, int code, const char* text) {
  JsonRoot response = NewResponse(message);
  SendErrorResponse(response, code, text);
}
