// "configurationDone": the same end of the configuration, for clients that
// send it although no capability announces it.
#pragma once

#include "IHandle.h"

class ConfigurationDoneHandle : public IHandle {
 public:
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "configurationDone";
  void Run(JsonObject* message) override;
};
