#include <string>
#include <vector>

#include "Json.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace textDocument {

std::string formatting::Answer(JsonObject* message, const std::vector<TextEdit>& edits) {
  // The edits of a large document that changes throughout make an answer
  // larger than its text: reserving it whole spares the copies, and the peak
  // of resident memory, of growing it step by step. Each edit is about 80 bytes
  // of range and quotes around its text, and an escape takes two bytes for one
  // (a rarer control character more, which only grows the string once).
  size_t room = 64;
  for (const TextEdit& e : edits) room += 96 + 2 * e.newText.size();
  return ResultText(message, room, [&](std::string& out) { AppendJsonList(out, edits); });
}

void formatting::Run(JsonObject* message) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  JsonObject* document = params ? params->GetValue("textDocument") : nullptr;
  std::string uri;
  if (!document || !JsonText(document->GetValue("uri"), uri)) return;
  std::vector<TextEdit> edits;
  g_WorkSpace.OnTextDocumentFormatting(uri, edits);
  SendText(Answer(message, edits));
}

}  // namespace textDocument
