/*
 * JSON helpers for the document messages: one reads the fields that identify a versioned document,
 * the others append positions, ranges and edits to the caller's string, each building on the
 * smaller one.
 */
#include "textDocumentHandle.h"

#include "Json.h"
#include "ProtocolDef.h"

namespace textDocument {

JsonObject* ReadVersionedDocument(JsonObject* message, std::string& uri, int& version) {
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  JsonObject* document = params ? params->GetValue("textDocument") : nullptr;
  // The URI may already be filled in when a missing version makes the result null, so the outputs
  // count only with a non-null result.
  if (!document || !JsonText(document->GetValue("uri"), uri)) return nullptr;
  JsonObject* v = document->GetValue("version");
  if (!v) return nullptr;
  version = v->AsInt();
  return params;
}

namespace {

void AppendPositionJson(std::string& out, const Position& p) {
  out += "{\"line\":";
  out += std::to_string(p.line);
  out += ",\"character\":";
  out += std::to_string(p.character);
  out += '}';
}

}  // namespace

void AppendRangeJson(std::string& out, const Range& range) {
  out += "{\"start\":";
  AppendPositionJson(out, range.start);
  out += ",\"end\":";
  AppendPositionJson(out, range.end);
  out += '}';
}

void AppendEditJson(std::string& out, const TextEdit& edit) {
  out += "{\"range\":";
  AppendRangeJson(out, edit.range);
  out += ",\"newText\":";
  // No quotes are added around this call, so WriteString has to supply them.
  Json::WriteString(out, edit.newText);
  out += '}';
}

}  // namespace textDocument
