#include <algorithm>
#include <charconv>
#include <string>

#include "Json.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "SnippetText.h"
#include "textDocumentHandle.h"

namespace textDocument {

namespace {

// The insert text formats: plain text, or a snippet.
const int kPlainText = 1;
const int kSnippet = 2;

// The digits of the sort text of the item at `index` (see GetSortString),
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
    largestRoom = std::max(largestRoom, item.JsonRoom());
  }
  return size + largestRoom;
}

}  // namespace

std::string GetSortString(int index) {
  char text[32];
  return std::string(text, SortTextDigits(text, index));
}

void completion::Run(JsonObject* message) {
  CompletionParams params;
  params.context.triggerKind = 1;  // a request without "context" counts as invoked
  params.Init(message ? message->GetValue("params") : nullptr);
  std::vector<CompletionItem> items;
  if (g_WorkSpace.OnTextDocumentCompletion(params.uri, params.position, params.context, items)) {
    SendText(Answer(message, items, g_WorkSpace.m_snippetSupport));
    return;
  }
  // Nothing found: a client that reads "items" still finds an array.
  JsonRoot response = NewResponse(message);
  JsonObject* result = response.m_pRoot->AddObject("result");
  result->AddBool("isIncomplete", true);
  result->AddArray("items");
  SendMessage(response);
}

std::string completion::Answer(JsonObject* message, std::vector<CompletionItem>& items,
                               bool snippets) {
  return ResultText(message, AnswerSizeHint(items), [&](std::string& out) {
    out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += ',';
      // Each item made ready as it is written: one pass over a long list.
      CompletionItem& item = items[i];
      item.sortText = GetSortString((int)i);
      item.insertTextFormat = snippets ? kSnippet : kPlainText;
      // Copied into the snippet's room (the plain text is never longer), so
      // that the plain text's own memory, freed at once, is used again for
      // the next item. (Assigning the returned string would move it in and
      // free the snippet's memory instead, which costs more.)
      if (!snippets) {
        const std::string plain = SnippetToPlainText(item.insertText);
        item.insertText.assign(plain.data(), plain.size());
        if (item.hasTextEdit) item.textEdit.newText = SnippetToPlainText(item.textEdit.newText);
      }
      item.AppendJson(out);
    }
    out += ']';
  });
}

}  // namespace textDocument
