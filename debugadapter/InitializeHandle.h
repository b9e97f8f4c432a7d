// "initialize": the editor's settings taken, the capabilities announced;
// refused while no home folder was read.
#pragma once

#include "IHandle.h"

class InitializeHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};
