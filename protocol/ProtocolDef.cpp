// Readers and writers of the LSP records: each record reads itself from the
// JSON object the server receives and writes itself into the one it sends.
#include "ProtocolDef.h"

#include "Json.h"

namespace {

void ReadInt(JsonObject* object, const char* key, int& field) {
  JsonObject* value = object ? object->GetValue(key) : nullptr;
  if (value) field = JsonInt(value);
}

void ReadText(JsonObject* object, const char* key, std::string& field) {
  JsonText(object ? object->GetValue(key) : nullptr, field);
}

}  // namespace

void Position::Init(JsonObject* object) {
  ReadInt(object, "line", line);
  ReadInt(object, "character", character);
}

void Position::To(JsonObject* object) const {
  object->AddInt("line", line);
  object->AddInt("character", character);
}

void Range::To(JsonObject* object) const {
  start.To(object->AddObject("start"));
  end.To(object->AddObject("end"));
}

void Location::To(JsonObject* object) const {
  object->AddString("uri", uri);
  range.To(object->AddObject("range"));
}

void TextEdit::To(JsonObject* object) const {
  range.To(object->AddObject("range"));
  object->AddString("newText", newText);
}

void DiagnosticRelatedInformation::To(JsonObject* object) const {
  location.To(object->AddObject("location"));
  object->AddString("message", message);
}

void Diagnostic::To(JsonObject* object) const {
  range.To(object->AddObject("range"));
  if (!source.empty()) object->AddString("source", source);
  if (!message.empty()) object->AddString("message", message);
  if (!relatedInformation.empty()) {
    JsonObject* list = object->AddArray("relatedInformation");
    for (const DiagnosticRelatedInformation& info : relatedInformation) info.To(list->PushObject());
  }
}

void TextDocumentContentChangeEvent::Init(JsonObject* object) {
  if (!object) return;
  JsonObject* r = object->GetValue("range");
  hasRange = r && r->m_type == JSON_MAP;
  if (r) {
    range.start.Init(r->GetValue("start"));
    range.end.Init(r->GetValue("end"));
  }
  ReadInt(object, "rangeLength", rangeLength);
  JsonTakeText(object->GetValue("text"), text);
}

void TextDocumentPositionParams::Init(JsonObject* params) {
  if (!params) return;
  JsonObject* document = params->GetValue("textDocument");
  if (document) ReadText(document, "uri", uri);
  position.Init(params->GetValue("position"));
}

void MarkupContent::To(JsonObject* object) const {
  object->AddString("kind", kind);
  object->AddString("value", value);
}

void Hover::To(JsonObject* object) const {
  contents.To(object->AddObject("contents"));
  if (hasRange) range.To(object->AddObject("range"));
}
