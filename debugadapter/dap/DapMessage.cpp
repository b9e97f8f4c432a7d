#include "DapMessage.h"

#include <new>

#include "ILogger.h"
#include "LSResponse.h"

FILE* g_pAdapterOutput = stdout;
int g_nextMessageSeq = 1;

namespace {

unsigned long s_responsesSent = 0;

// A message written: counted when it is a response.
void Written(JsonRoot& message) {
  std::string type;
  if (JsonText(message.m_pRoot->GetValue("type"), type) && type == "response") ++s_responsesSent;
}

}  // namespace

unsigned long ResponsesSent() { return s_responsesSent; }

int RequestSeq(JsonObject* message) { return JsonIntMember(message, "seq"); }

JsonRoot NewResponse(int requestSeq, const std::string& command) {
  JsonRoot response = Json::CreateEmptyJson();
  response.m_pRoot->AddString("type", "response");
  response.m_pRoot->AddInt("request_seq", requestSeq);
  response.m_pRoot->AddString("command", command);
  response.m_pRoot->AddBool("success", true);
  return response;
}

JsonRoot NewErrorResponse(int requestSeq, const std::string& command, const std::string& message) {
  JsonRoot response = Json::CreateEmptyJson();
  response.m_pRoot->AddString("type", "response");
  response.m_pRoot->AddInt("request_seq", requestSeq);
  response.m_pRoot->AddString("command", command);
  // A client tells a refusal by "success" alone; without it the answer
  // would read as neither.
  response.m_pRoot->AddBool("success", false);
  response.m_pRoot->AddString("message", message);
  return response;
}

std::string WithCause(const std::string& text, const std::string& cause) {
  return cause.empty() ? text : text + " (" + cause + ")";
}

JsonRoot NewEvent(const std::string& event) {
  JsonRoot message = Json::CreateEmptyJson();
  message.m_pRoot->AddString("type", "event");
  message.m_pRoot->AddString("event", event);
  return message;
}

JsonRoot NewReverseRequest(const std::string& command) {
  JsonRoot message = Json::CreateEmptyJson();
  message.m_pRoot->AddString("type", "request");
  message.m_pRoot->AddString("command", command);
  message.m_pRoot->AddObject("arguments");
  return message;
}

void SendDapMessage(JsonRoot& message) {
  if (!message.m_pRoot) return;
  message.m_pRoot->AddInt("seq", g_nextMessageSeq);
  std::string text = Json::CreateString(message);
  // A message that memory did not let be made takes no number.
  ++g_nextMessageSeq;
  LSResponse(text.c_str(), g_pAdapterOutput);
  Written(message);
}

namespace {

// A list is written in pieces of about this size.
const size_t kListPiece = 64 * 1024;

}  // namespace

std::string& DapListOut::Next() {
  // A piece goes out ending behind a whole element, so that a list whose
  // writing stops short still reads as a list.
  if (m_piece.size() >= kListPiece) Finish();
  m_whole = m_piece.size();
  if (m_count++ > 0) m_piece += ',';
  return m_piece;
}

void DapListOut::Finish() {
  m_length += m_piece.size();
  if (m_piece.size() > m_largest) m_largest = m_piece.size();
  if (m_out) fwrite(m_piece.data(), 1, m_piece.size(), m_out);
  m_piece.clear();
  m_whole = 0;
}

void DapListOut::FinishShort(size_t promised) {
  // The element being made when memory ran short is left out, with the
  // comma before it.
  fwrite(m_piece.data(), 1, m_whole, m_out);
  m_length += m_whole;
  for (; m_length < promised; ++m_length) fputc(' ', m_out);
}

void SendDapMessageWithList(JsonRoot& message, const char* key,
                            const std::function<void(DapListOut&)>& elements) {
  if (!message.m_pRoot) return;
  message.m_pRoot->AddInt("seq", g_nextMessageSeq);
  std::string text = Json::CreateString(message);
  std::string marker;
  Json::WriteString(marker, key);
  marker += ":[";
  size_t at = text.find(marker + "]");
  if (at == std::string::npos) {
    ++g_nextMessageSeq;
    LSResponse(text.c_str(), g_pAdapterOutput);
    Written(message);
    return;
  }
  const size_t split = at + marker.size();  // right behind the '['
  DapListOut measure(nullptr);
  elements(measure);
  measure.Finish();
  size_t length = text.size() + measure.m_length;
  FILE* out = g_pAdapterOutput;
  DapListOut list(out);
  // Once the header is out the frame must be written to its last byte: the
  // room of every piece is taken before, and memory that still runs short
  // for an element ends the list there, blanks keeping the length promised.
  list.m_piece.reserve(measure.m_largest);
  ++g_nextMessageSeq;
  LSResponse::WriteHeader(length, out);
  fwrite(text.data(), 1, split, out);
  bool whole = true;
  try {
    elements(list);
    list.Finish();
  } catch (const std::bad_alloc&) {
    list.FinishShort(measure.m_length);
    whole = false;
  }
  fwrite(text.data() + split, 1, text.size() - split, out);
  fflush(out);
  Written(message);
  if (!whole)
    fprintf(stderr,
            "ovdebug: no memory to write all the \"%s\" of a response; the list ends short\n", key);
  g_pLog->Info("Content-Length: %zu\n\n%s (with %zu elements in %s)", length, text.c_str(),
               list.m_count, key);
}

void SendDapErrorResponse(int requestSeq, const std::string& command, const std::string& message) {
  JsonRoot response = NewErrorResponse(requestSeq, command, message);
  SendDapMessage(response);
}

void SendResponse(int requestSeq, const std::string& command) {
  JsonRoot response = NewResponse(requestSeq, command);
  SendDapMessage(response);
}
