#include <charconv>
#include <cstdio>
#include <string>

#include "Json.h"
#include "LSResponse.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

namespace {

// The completion item kinds' insert text format: a snippet.
const int kSnippet = 2;

// The digits of the sort text of the item at `index` (see GetStorString),
// into `text`; returns one past the last.
char* SortTextDigits(char* text, int index) {
  if (index < 100) {
    // "%02d": a negative index gives its sign and at least one digit.
    if (index >= 0 && index < 10) *text++ = '0';
    return std::to_chars(text, text + 16, index).ptr;
  }
  // "99%010d": ten digits, zero-padded.
  *text++ = '9';
  *text++ = '9';
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  for (long pad = 10 - (end - digits); pad > 0; --pad) *text++ = '0';
  for (char* d = digits; d != end; ++d) *text++ = *d;
  return text;
}

void AppendInt(std::string& out, int value) {
  char text[16];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// One item, its members in the order the tree's writer gives them.
void AppendItem(std::string& out, const CompletionItem& item, int index) {
  // Digits only: nothing in a sort text needs an escape.
  char sortText[32];
  char* sortEnd = SortTextDigits(sortText, index);
  out += "{\"sortText\":\"";
  out.append(sortText, sortEnd);
  out += "\",\"label\":";
  Json::WriteString(out, item.label);
  out += ",\"kind\":";
  AppendInt(out, item.kind);
  out += ",\"insertTextFormat\":";
  AppendInt(out, kSnippet);
  out += ",\"insertText\":";
  Json::WriteString(out, item.insertText);
  out += ",\"documentation\":";
  Json::WriteString(out, item.documentation);
  out += ",\"detail\":";
  Json::WriteString(out, item.detail);
  out += item.deprecated ? ",\"deprecated\":true" : ",\"deprecated\":false";
  if (!item.additionalTextEdits.empty()) {
    out += ",\"additionalTextEdits\":[";
    for (size_t i = 0; i < item.additionalTextEdits.size(); ++i) {
      if (i > 0) out += ',';
      AppendEditJson(out, item.additionalTextEdits[i]);
    }
    out += ']';
  }
  out += '}';
}

// About the length of the answer, so that a list of thousands of items is
// written into one allocation instead of a string that doubles again and
// again.
size_t AnswerSizeHint(const std::vector<CompletionItem>& items) {
  // The members' names and the fixed texts of an item.
  const size_t kFixed = 160;
  size_t size = 64;
  for (const CompletionItem& item : items)
    size += kFixed + item.label.size() + item.insertText.size() + item.documentation.size() +
            item.detail.size();
  return size;
}

}  // namespace

std::string GetStorString(int index) {
  char text[32];
  return std::string(text, SortTextDigits(text, index));
}

void completion::Run(JsonObject* message) {
  std::string uri;
  Position position;
  CompletionContext context;
  context.triggerKind = 1;  // a request without "context" counts as invoked
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  if (params) {
    JsonObject* document = params->GetValue("textDocument");
    if (document) JsonText(document->GetValue("uri"), uri);
    if (JsonObject* p = params->GetValue("position")) position.Init(p);
    if (JsonObject* c = params->GetValue("context")) {
      if (JsonObject* kind = c->GetValue("triggerKind")) context.triggerKind = kind->AsInt();
      JsonText(c->GetValue("triggerCharacter"), context.triggerCharacter);
    }
  }
  std::vector<CompletionItem> items;
  if (g_WorkSpace.OnTextDocumentCompletion(uri, position, context, items)) {
    LSResponse(Answer(message, items).c_str(), g_pServerOutput);
    return;
  }
  // Nothing found: a client that reads "items" still finds an array.
  JsonRoot response = NewResponse(message);
  JsonObject* result = response.m_pRoot->AddObject("result");
  result->AddBool("isIncomplete", true);
  result->AddArray("items");
  SendMessage(response);
}

std::string completion::Answer(JsonObject* message, const std::vector<CompletionItem>& items) {
  std::string out;
  out.reserve(AnswerSizeHint(items));
  out += "{\"result\":[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    AppendItem(out, items[i], (int)i);
  }
  out += "],\"jsonrpc\":\"2.0\",\"id\":";
  out += RequestIdText(message);
  out += '}';
  return out;
}

}  // namespace textDocument
