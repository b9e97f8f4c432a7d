#include "SetBreakpointsHandle.h"

#include "DapMessage.h"
#include "DebugSession.h"

namespace {

// What the adapter cannot honour: the interpreter stops at every breakpoint.
const char kCondition[] =
    "Conditions are not supported: the adapter stops here whatever the condition.";
const char kHitCondition[] =
    "Hit counts are not supported: the adapter stops here whatever the hit count.";
const char kLogMessage[] =
    "Log messages are not supported: the adapter stops here instead of logging the message.";
const char kNotALine[] = "The line is not an integer: no breakpoint is set.";

// The messages for the options of `options` (a breakpoint of the request,
// or null) that are set, one after another.
std::string OptionsMessage(JsonObject* options) {
  static const struct {
    const char* key;
    const char* message;
  } kOptions[] = {
      {"condition", kCondition}, {"hitCondition", kHitCondition}, {"logMessage", kLogMessage}};
  std::string message;
  for (const auto& option : kOptions) {
    std::string text;
    if (!JsonText(options ? options->GetValue(option.key) : nullptr, text) || text.empty())
      continue;
    if (!message.empty()) message += ' ';
    message += option.message;
  }
  return message;
}

}  // namespace

void SetBreakpointsHandle::Run(JsonObject* message) {
  int seq = RequestSeq(message);
  JsonObject* arguments = message->GetValue("arguments");
  JsonObject* sourceValue = arguments ? arguments->GetValue("source") : nullptr;
  Source source;
  if (sourceValue) {
    JsonText(sourceValue->GetValue("name"), source.name);
    JsonText(sourceValue->GetValue("path"), source.path);
  }
  if (source.path.empty()) {
    SendDapErrorResponse(seq, kCommand, "setBreakpoints: property 'source' is empty or misformed");
    return;
  }
  DebugSession& session = g_DebugSession;
  session.PathFromClient(source.path);
  // Clients of the protocol's older form send "lines"; the others send only
  // "breakpoints", objects with a "line" and the options, which clients
  // that send both put there too. Each answer is in the editor's form;
  // only whole lines reach the interpreter, in its form.
  JsonObject* lines = arguments->GetValue("lines");
  bool fromLines = lines != nullptr;
  JsonObject* requested = arguments->GetValue("breakpoints");
  if (requested && requested->m_type != JSON_ARR) requested = nullptr;
  if (!fromLines) lines = requested;
  std::vector<Breakpoint> answers;
  std::vector<Breakpoint> sent;
  if (lines && lines->m_type == JSON_ARR) {
    for (int i = 0; i < lines->Size(); ++i) {
      JsonObject* element = lines->GetArrayValue(i);
      JsonObject* options = requested ? requested->GetArrayValue(i) : nullptr;
      Breakpoint answer;
      JsonObject* line = fromLines ? element : element ? element->GetValue("line") : nullptr;
      if (!JsonIsInt(line, answer.line)) {
        answer.hasLine = false;
        answer.message = kNotALine;
        answers.push_back(answer);
        continue;
      }
      answer.verified = true;
      answer.message = OptionsMessage(options);
      answers.push_back(answer);
      Breakpoint wire;
      wire.verified = true;
      wire.line = session.LineFromClient(answer.line);
      sent.push_back(wire);
    }
  }
  session.SetBreakpoints(source, sent);

  JsonRoot response = NewResponse(seq, kCommand);
  JsonObject* list = response.m_pRoot->AddObject("body")->AddArray("breakpoints");
  for (const Breakpoint& breakpoint : answers) breakpoint.To(list->PushObject());
  SendDapMessage(response);
}
