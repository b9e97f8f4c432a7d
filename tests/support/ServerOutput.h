// What the server sends to the client, captured in a temporary file for the
// life of the object instead of going to standard output.
#pragma once

#include <string>

#include "Json.h"
#include "OVLanguageServer.h"
#include "OutputCapture.h"

class ServerOutput : public OutputCapture {
 public:
  ServerOutput() : OutputCapture(g_pServerOutput) {}

  // Runs one handler on a message given as JSON text and returns what it
  // sent, whole: framing included, and nothing written before the call.
  std::string Run(IHandle& handler, const std::string& json) {
    Take();
    JsonRoot message = Json::CreateJson(json.c_str());
    handler.Run(message.m_pRoot);
    return Take();
  }
};
