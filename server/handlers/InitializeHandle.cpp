#include "InitializeHandle.h"

#include <initializer_list>

#include "DocumentUri.h"
#include "OVWorkSpace.h"
#include "ProtocolDef.h"
#include "textDocumentHandle.h"

namespace {

// The workspace root: "rootUri" when it is a file URI, made a folder path as
// document URIs are; else "rootPath" unchanged, only while no root is set.
void TakeWorkspaceRoot(JsonObject* params) {
  std::string text;
  if (JsonText(params->GetValue("rootUri"), text) && DocumentUri::IsFileUri(text)) {
    std::string root = DocumentUri::ToPath(text);
    if (!root.empty()) g_WorkSpace.m_workFolder = root;
  }
  if (g_WorkSpace.m_workFolder.empty() && JsonText(params->GetValue("rootPath"), text))
    g_WorkSpace.m_workFolder = text;
}

// The client's capability at `path` below "capabilities", or null.
JsonObject* Capability(JsonObject* params, std::initializer_list<const char*> path) {
  JsonObject* value = params->GetValue("capabilities");
  for (const char* key : path) value = value ? value->GetValue(key) : nullptr;
  return value;
}

// Whether the client expands snippets in completion items: only when it
// says so with a true.
bool DeclaresSnippetSupport(JsonObject* params) {
  JsonObject* value =
      Capability(params, {"textDocument", "completion", "completionItem", "snippetSupport"});
  return value && value->AsBool();
}

// Whether the client shows hover contents only as plain text: its hover
// "contentFormat" names "plaintext" and not "markdown". A client that says
// nothing is sent markdown.
bool ReadsOnlyPlainTextHover(JsonObject* params) {
  JsonObject* formats = Capability(params, {"textDocument", "hover", "contentFormat"});
  if (!formats || formats->m_type != JSON_ARR) return false;
  bool plain = false;
  for (int i = 0; i < formats->Size(); ++i) {
    std::string format;
    if (!JsonText(formats->GetArrayValue((unsigned)i), format)) continue;
    if (format == "markdown") return false;
    plain = plain || format == "plaintext";
  }
  return plain;
}

}  // namespace

void InitializeHandle::Run(JsonObject* message) {
  // "initialize" is answered in any case, with or without "params".
  JsonObject* params = message ? message->GetValue("params") : nullptr;
  if (params) TakeWorkspaceRoot(params);
  g_WorkSpace.m_snippetSupport = params && DeclaresSnippetSupport(params);
  textDocument::hover::m_plainText = params && ReadsOnlyPlainTextHover(params);
  JsonRoot response = NewResponse(message);
  JsonObject* result = response.m_pRoot->AddObject("result");
  WriteCapabilities(result->AddObject("capabilities"));
  SendMessage(response);
}

void InitializeHandle::WriteCapabilities(JsonObject* capabilities) {
  capabilities->AddInt("textDocumentSync", 1);  // the whole text on every change
  capabilities->AddBool("hoverProvider", true);
  JsonObject* completion = capabilities->AddObject("completionProvider");
  completion->AddBool("resolveProvider", true);
  JsonObject* triggers = completion->AddArray("triggerCharacters");
  triggers->PushString(".");
  triggers->PushString(":");
  capabilities->AddBool("definitionProvider", true);
  capabilities->AddBool("documentFormattingProvider", true);
  JsonObject* folders = capabilities->AddObject("workspace")->AddObject("workspaceFolders");
  folders->AddBool("supported", true);
  folders->AddBool("changeNotifications", true);
}
