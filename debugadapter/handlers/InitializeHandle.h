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
  // The command it answers, the key it is registered under.
  static constexpr char kCommand[] = "initialize";
  void Run(JsonObject* message) override;
};

}  // namespace dap
