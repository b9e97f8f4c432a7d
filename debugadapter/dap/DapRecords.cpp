/*
 * Turns the protocol's records into JSON in two ways: To fills a node of a tree, while AppendJson
 * writes the finished text straight onto a string, with no tree in between. StackFrame and
 * Variable have both, and the two must keep the same members, so a field added to one belongs in
 * the other as well.
 */
#include "DapRecords.h"

#include <charconv>

#include "Json.h"

namespace {

void Int(std::string& out, int value) {
  // The longest int, -2147483648, takes 11 characters, so 16 always suffice. to_chars writes no
  // terminator; its ptr marks the end.
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

void Source::To(JsonObject* object) const {
  object->AddString("name", name);
  object->AddString("path", path);
}

void Breakpoint::To(JsonObject* object) const {
  // Without a line the member is left out, not sent as 0.
  if (hasLine) object->AddInt("line", line);
  object->AddBool("verified", verified);
  if (!message.empty()) object->AddString("message", message);
}

void Thread::To(JsonObject* object) const {
  object->AddInt("id", id);
  object->AddString("name", name);
}

void StackFrame::To(JsonObject* object) const {
  object->AddInt("id", id);
  object->AddString("name", name);
  source.To(object->AddObject("source"));
  object->AddInt("line", line);
  object->AddInt("column", column);
  object->AddString("presentationHint", presentationHint);
}

// The writer puts an object's members in descending order of their names.
void StackFrame::AppendJson(std::string& out) const {
  out += "{\"source\":{\"path\":";
  // WriteString adds the quotes itself, so the literals around it hold none for the value.
  Json::WriteString(out, source.path);
  out += ",\"name\":";
  Json::WriteString(out, source.name);
  out += "},\"presentationHint\":";
  Json::WriteString(out, presentationHint);
  out += ",\"name\":";
  Json::WriteString(out, name);
  out += ",\"line\":";
  Int(out, line);
  out += ",\"id\":";
  Int(out, id);
  out += ",\"column\":";
  Int(out, column);
  out += '}';
}

void VariablePresentationHint::To(JsonObject* object) const {
  object->AddString("kind", kind);
  JsonObject* list = object->AddArray("attributes");
  for (const std::string& attribute : attributes) list->PushString(attribute);
  object->AddString("visibility", visibility);
}

void Variable::To(JsonObject* object) const {
  object->AddString("name", name);
  object->AddString("value", value);
  object->AddString("type", type);
  object->AddInt("variablesReference", variablesReference);
}

// Descending order puts "variablesReference" before "value", since 'r' sorts above 'l' at the
// third letter.
void Variable::AppendJson(std::string& out) const {
  out += "{\"variablesReference\":";
  Int(out, variablesReference);
  out += ",\"value\":";
  Json::WriteString(out, value);
  out += ",\"type\":";
  Json::WriteString(out, type);
  out += ",\"name\":";
  Json::WriteString(out, name);
  out += '}';
}
