/*
 * Writes the protocol's records as members of a JSON object that the caller supplies, which lets
 * records nest: StackFrame adds a "source" object and has its Source fill it. Members are added
 * without a check for empty or zero values.
 */
#include "DapRecords.h"

#include "Json.h"

void Source::To(JsonObject* object) const {
  object->AddString("name", name);
  object->AddString("path", path);
}

void Breakpoint::To(JsonObject* object) const {
  object->AddInt("line", line);
  object->AddBool("verified", verified);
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

void VariablePresentationHint::To(JsonObject* object) const {
  object->AddString("kind", kind);
  // Added even when there are no attributes; the loop then leaves the list empty.
  JsonObject* list = object->AddArray("attributes");
  for (const std::string& attribute : attributes) list->PushString(attribute);
  object->AddString("visibility", visibility);
}

void Variable::To(JsonObject* object) const {
  object->AddString("name", name);
  object->AddString("value", value);
  object->AddString("type", type);
  // Zero tells the client that the variable has no children to ask for.
  object->AddInt("variablesReference", variablesReference);
}
