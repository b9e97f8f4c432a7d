// "configurationDone": the same end of the configuration, for clients that
// send it although no capability announces it.
#pragma once

#include "IHandle.h"

class ConfigurationDoneHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
