// What the server sends to the client, captured in a temporary file for the
// life of the object instead of going to standard output.
#pragma once

#include "OVLanguageServer.h"
#include "OutputCapture.h"

class ServerOutput : public OutputCapture {
 public:
  ServerOutput() : OutputCapture(g_pServerOutput) {}
};
