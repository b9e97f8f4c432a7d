// Readers and writers of the LSP records: each record reads itself from the
// JSON object the server receives and writes itself into the one it sends,
// or as the text of that object (ProtocolDef.h).
#include "ProtocolDef.h"

#include <charconv>
#include <cstring>

#include "Json.h"

namespace {

void ReadInt(JsonObject* object, const char* key, int& field) {
  JsonObject* value = object ? object->GetValue(key) : nullptr;
  if (value) field = JsonInt(value);
}

void ReadText(JsonObject* object, const char* key, std::string& field) {
  JsonText(object ? object->GetValue(key) : nullptr, field);
}

// Writes a record's text into room reserved for it beforehand: a list of
// thousands of records is written piece by piece without a check of the
// string's capacity, a call and a length for each piece.
class RoomWriter {
 public:
  // Reserves `room` bytes at the end of `out` (the most the record can take).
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
  void Int(int value) { m_at = std::to_chars(m_at, m_at + 12, value).ptr; }
  void String(const std::string& text) { m_at = Json::WriteString(m_at, text); }

 private:
  std::string& m_out;
  char* m_at;
};

}  // namespace

void Position::Init(JsonObject* object) {
  ReadInt(object, "line", line);
  ReadInt(object, "character", character);
}

void Position::To(JsonObject* object) const {
  object->AddInt("line", line);
  object->AddInt("character", character);
}

void Position::AppendJson(std::string& out) const {
  out += "{\"line\":";
  out += std::to_string(line);
  out += ",\"character\":";
  out += std::to_string(character);
  out += '}';
}

void Range::To(JsonObject* object) const {
  start.To(object->AddObject("start"));
  end.To(object->AddObject("end"));
}

void Range::AppendJson(std::string& out) const {
  out += "{\"start\":";
  start.AppendJson(out);
  out += ",\"end\":";
  end.AppendJson(out);
  out += '}';
}

void Location::To(JsonObject* object) const {
  object->AddString("uri", uri);
  range.To(object->AddObject("range"));
}

void Location::AppendJson(std::string& out) const {
  out += "{\"uri\":";
  Json::WriteString(out, uri);
  out += ",\"range\":";
  range.AppendJson(out);
  out += '}';
}

void TextEdit::AppendJson(std::string& out) const {
  out += "{\"range\":";
  range.AppendJson(out);
  out += ",\"newText\":";
  Json::WriteString(out, newText);
  out += '}';
}

void DiagnosticRelatedInformation::AppendJson(std::string& out) const {
  out += "{\"message\":";
  Json::WriteString(out, message);
  out += ",\"location\":";
  location.AppendJson(out);
  out += '}';
}

void Diagnostic::AppendJson(std::string& out) const {
  out += '{';
  if (!source.empty()) {
    out += "\"source\":";
    Json::WriteString(out, source);
    out += ',';
  }
  if (severity != kNone) {
    out += "\"severity\":";
    out += std::to_string(severity);
    out += ',';
  }
  if (!relatedInformation.empty()) {
    out += "\"relatedInformation\":";
    AppendJsonList(out, relatedInformation);
    out += ',';
  }
  out += "\"range\":";
  range.AppendJson(out);
  if (!message.empty()) {
    out += ",\"message\":";
    Json::WriteString(out, message);
  }
  out += '}';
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
  hasText = JsonTakeText(object->GetValue("text"), text);
}

void TextDocumentPositionParams::Init(JsonObject* params) {
  if (!params) return;
  JsonObject* document = params->GetValue("textDocument");
  if (document) ReadText(document, "uri", uri);
  position.Init(params->GetValue("position"));
}

void CompletionContext::Init(JsonObject* object) {
  if (!object) return;
  if (JsonObject* kind = object->GetValue("triggerKind")) triggerKind = kind->AsInt();
  ReadText(object, "triggerCharacter", triggerCharacter);
}

void CompletionParams::Init(JsonObject* params) {
  if (!params) return;
  TextDocumentPositionParams::Init(params);
  context.Init(params->GetValue("context"));
}

void MarkupContent::To(JsonObject* object) const {
  object->AddString("kind", kind);
  object->AddString("value", value);
}

void Hover::To(JsonObject* object) const {
  contents.To(object->AddObject("contents"));
  if (hasRange) range.To(object->AddObject("range"));
}

size_t CompletionItem::JsonRoom() const {
  // The members' names, the two numbers and the literal.
  const size_t kFixed = 200;
  return kFixed + Json::StringRoom(sortText.size()) + Json::StringRoom(label.size()) +
         Json::StringRoom(insertText.size()) + Json::StringRoom(documentation.size()) +
         Json::StringRoom(detail.size());
}

void CompletionItem::AppendJson(std::string& out) const {
  // The members in the tree writer's order, descending keys: "textEdit"
  // first, "additionalTextEdits" last.
  out += '{';
  if (hasTextEdit) {
    out += "\"textEdit\":";
    textEdit.AppendJson(out);
    out += ',';
  }
  RoomWriter w(out, JsonRoom());
  w.Literal("\"sortText\":");
  w.String(sortText);
  w.Literal(",\"label\":");
  w.String(label);
  w.Literal(",\"kind\":");
  w.Int(kind);
  w.Literal(",\"insertTextFormat\":");
  w.Int(insertTextFormat);
  w.Literal(",\"insertText\":");
  w.String(insertText);
  w.Literal(",\"documentation\":");
  w.String(documentation);
  w.Literal(",\"detail\":");
  w.String(detail);
  if (deprecated)
    w.Literal(",\"deprecated\":true");
  else
    w.Literal(",\"deprecated\":false");
  w.Finish();
  if (!additionalTextEdits.empty()) {
    out += ",\"additionalTextEdits\":";
    AppendJsonList(out, additionalTextEdits);
  }
  out += '}';
}
