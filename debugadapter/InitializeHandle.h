// "initialize": the editor's settings taken, the capabilities announced;
// refused while no home folder was read.
#pragma once

#include "IHandle.h"

// In a namespace of its own: the language server has a handler of the same
// name, and a binary that held both classes would run one with the other's
// members.
namespace dap {

class InitializeHandle : public IHandle {
 public:
  void Run(JsonObject* message) override;
};

}  // namespace dap
