// A request handler, the shape that the handlers of both programs share.
#pragma once

#include "Json.h"

// `message` is the whole parsed message; the handler reads what it needs
// (an id or sequence number, the arguments) itself and sends its own
// answer. Handler objects live as long as the process.
class IHandle {
 public:
  virtual void Run(JsonObject* message) = 0;
};
