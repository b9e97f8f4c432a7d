#include <cstdio>
#include <utility>
#include <vector>

#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "PublishDiagnostics.h"
#include "textDocumentHandle.h"

namespace textDocument {

void didChange::Run(JsonObject* message) {
  std::string uri;
  int version = 0;
  JsonObject* params = ReadVersionedDocument(message, uri, version);
  if (!params) return;
  JsonObject* list = params->GetValue("contentChanges");
  // An empty list is a change that changes nothing.
  if (list && list->m_type == JSON_ARR && list->Size() == 0) {
    AnswerWhenSentWithId(message);
    return;
  }
  std::vector<TextDocumentContentChangeEvent> changes;
  int n = list ? list->Size() : 0;
  for (int i = 0; i < n; ++i) {
    JsonObject* element = list->GetArrayValue((unsigned)i);
    if (!element) continue;
    TextDocumentContentChangeEvent change;
    change.Init(element);
    // A change without its text says neither what to insert nor, as a whole
    // text, that the document is now empty: the text stays as it is.
    if (!change.hasText) {
      fprintf(
          stderr,
          "ovls: contentChanges[%d] of a didChange of %s has no \"text\" string; it is ignored\n",
          i, uri.c_str());
      continue;
    }
    changes.push_back(std::move(change));
  }
  if (changes.empty()) return;
  Publish(g_WorkSpace.OnTextDocumentDidChange(uri, version, std::move(changes)));
  AnswerWhenSentWithId(message);
}

}  // namespace textDocument
