// "initialize": announces the server's capabilities.
#pragma once

#include "OVLanguageServer.h"

class InitializeHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;

  // Fills the "capabilities" object of the answer.
  static void WriteCapabilities(JsonObject* capabilities);
};
