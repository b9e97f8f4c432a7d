#include "InitializeHandle.h"

void InitializeHandle::Run(JsonObject* message)
{
    // The workspace root ("rootUri", else "rootPath" of "params") is taken
    // here once the workspace exists. "initialize" is answered in any case,
    // with or without "params".
    JsonRoot response = NewResponse(message);
    JsonObject* result = response.m_pRoot->AddObject("result");
    WriteCapabilities(result->AddObject("capabilities"));
    SendMessage(response);
}

void InitializeHandle::WriteCapabilities(JsonObject* capabilities)
{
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
