#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "Json.h"
#include "LSResponse.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "SnippetText.h"
#include "textDocumentHandle.h"

namespace textDocument {

namespace {

// The insert text formats: plain text, or a snippet.
const int kPlainText = 1;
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

// Writes an item's text into room reserved for it beforehand: a list of
// thousands of items is written piece by piece without a check of the
// string's capacity, a call and a length for each piece.
class RoomWriter {
 public:
  // Reserves `room` bytes at the end of `out` (the most the item can take).
  RoomWriter(std::string& out, size_t room) : m_out(out) {
    const size_t used = out.size();
    out.resize(used + room);
    m_at = &out[used];
  }
  // Gives back what was not written.
  void Finish() { m_out.resize(static_cast<size_t>(m_at - m_out.data())); }

  template <size_t N>
  void Literal(const char (&text)[N]) {
    memcpy(m_at, text, N - 1);
    m_at += N - 1;
  }
  void Bytes(const char* from, const char* to) {
    memcpy(m_at, from, static_cast<size_t>(to - from));
    m_at += to - from;
  }
  void Int(int value) { m_at = std::to_chars(m_at, m_at + 12, value).ptr; }
  void String(const std::string& text) { m_at = Json::WriteString(m_at, text); }

 private:
  std::string& m_out;
  char* m_at;
};

// The most bytes an item's text takes, its edits left out (its insert text
// as a snippet, which the plain text is never longer than).
size_t ItemRoom(const CompletionItem& item) {
  // The members' names, the numbers, the sort text and the literal.
  const size_t kFixed = 200;
  return kFixed + Json::StringRoom(item.label.size()) + Json::StringRoom(item.insertText.size()) +
         Json::StringRoom(item.documentation.size()) + Json::StringRoom(item.detail.size());
}

// One item, its members in the order the tree's writer gives them. For a
// client without snippets its insert text goes as the plain text that the
// snippet inserts.
void AppendItem(std::string& out, const CompletionItem& item, int index, bool snippets) {
  const std::string plain = snippets ? std::string() : SnippetToPlainText(item.insertText);
  RoomWriter w(out, ItemRoom(item));
  char sortText[32];
  char* sortEnd = SortTextDigits(sortText, index);
  // Digits only: nothing in a sort text needs an escape.
  w.Literal("{\"sortText\":\"");
  w.Bytes(sortText, sortEnd);
  w.Literal("\",\"label\":");
  w.String(item.label);
  w.Literal(",\"kind\":");
  w.Int(item.kind);
  w.Literal(",\"insertTextFormat\":");
  w.Int(snippets ? kSnippet : kPlainText);
  w.Literal(",\"insertText\":");
  w.String(snippets ? item.insertText : plain);
  w.Literal(",\"documentation\":");
  w.String(item.documentation);
  w.Literal(",\"detail\":");
  w.String(item.detail);
  if (item.deprecated)
    w.Literal(",\"deprecated\":true");
  else
    w.Literal(",\"deprecated\":false");
  w.Finish();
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
// again: the items' texts, what an item adds to them when nothing needs an
// escape, and the room the largest item asks for while it is written.
size_t AnswerSizeHint(const std::vector<CompletionItem>& items) {
  const size_t kFixed = 160;
  size_t size = 64, largestRoom = 0;
  for (const CompletionItem& item : items) {
    size += kFixed + item.label.size() + item.insertText.size() + item.documentation.size() +
            item.detail.size();
    largestRoom = std::max(largestRoom, ItemRoom(item));
  }
  return size + largestRoom;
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
    LSResponse(Answer(message, items, g_WorkSpace.m_snippetSupport).c_str(), g_pServerOutput);
    return;
  }
  // Nothing found: a client that reads "items" still finds an array.
  JsonRoot response = NewResponse(message);
  JsonObject* result = response.m_pRoot->AddObject("result");
  result->AddBool("isIncomplete", true);
  result->AddArray("items");
  SendMessage(response);
}

std::string completion::Answer(JsonObject* message, const std::vector<CompletionItem>& items,
                               bool snippets) {
  std::string out;
  out.reserve(AnswerSizeHint(items));
  out += "{\"result\":[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    AppendItem(out, items[i], (int)i, snippets);
  }
  out += "],\"jsonrpc\":\"2.0\",\"id\":";
  out += RequestIdText(message);
  out += '}';
  return out;
}

}  // namespace textDocument
