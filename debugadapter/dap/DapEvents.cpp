/*
 * Each Send builds a fresh envelope, copies the object's fields into it and passes it to
 * SendDapMessage, which numbers and writes it. Fields left at their defaults are sent too, as
 * empty strings, 0 or false.
 */
#include "DapEvents.h"

#include "DapMessage.h"

void InitializedEvent::Send() {
  JsonRoot event = NewEvent("initialized");
  SendDapMessage(event);
}

void StoppedEvent::Send() {
  JsonRoot event = NewEvent("stopped");
  JsonObject* body = event.m_pRoot->AddObject("body");
  body->AddString("reason", reason);
  body->AddString("description", description);
  body->AddInt("threadId", threadId);
  body->AddBool("preserveFocusHint", preserveFocusHint);
  body->AddString("text", text);
  body->AddBool("allThreadsStopped", allThreadsStopped);
  SendDapMessage(event);
}

void OutputEvent::Send() {
  JsonRoot event = NewEvent("output");
  JsonObject* body = event.m_pRoot->AddObject("body");
  body->AddString("category", category);
  body->AddString("output", output);
  SendDapMessage(event);
}

void TerminatedEvent::Send() {
  JsonRoot event = NewEvent("terminated");
  SendDapMessage(event);
}

void RunInTerminalReverseRequest::Send() {
  JsonRoot request = NewReverseRequest("runInTerminal");
  // NewReverseRequest has already added this empty object, so it is fetched, not added again.
  JsonObject* arguments = request.m_pRoot->GetValue("arguments");
  arguments->AddString("kind", "integrated");
  arguments->AddString("title", "debug");
  arguments->AddString("cwd", cwd);
  JsonObject* list = arguments->AddArray("args");
  // The program leads its own arguments: "a" with args "b" and "c" gives ["a","b","c"].
  list->PushString(program);
  for (const std::string& arg : args) list->PushString(arg);
  SendDapMessage(request);
}
