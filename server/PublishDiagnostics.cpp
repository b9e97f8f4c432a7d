#include "PublishDiagnostics.h"

#include "Json.h"
#include "LSResponse.h"

namespace textDocument {

std::string publishDiagnostics::ToJsonText() const {
    JsonRoot root = Json::CreteEmptyJson();
    JsonObject* message = root.m_pRoot;
    message->AddString("jsonrpc", "2.0");
    message->AddString("method", "textDocument/publishDiagnostics");
    JsonObject* params = message->AddObject("params");
    params->AddString("uri", uri.c_str());
    JsonObject* list = params->AddArray("diagnostics");
    for (const Diagnostic& d : diagnostics) d.To(list->PushObject());
    return Json::CreateString(root);
}

void publishDiagnostics::Send() {
    std::string text = ToJsonText();
    LSResponse response(text.c_str());
}

}  // namespace textDocument
