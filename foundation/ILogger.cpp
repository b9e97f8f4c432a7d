#include "ILogger.h"

namespace {

// Writes nothing. It stands in g_pLog from before static initialisation
// (it is constant-initialised) until the program installs its own log.
class SilentLogger : public ILogger {
 public:
  constexpr SilentLogger() {}
  void Debug(const char*, ...) override {}
  void Info(const char*, ...) override {}
  void Warn(const char*, ...) override {}
  void Error(const char*, ...) override {}
  void Fatal(const char*, ...) override {}
};

SilentLogger s_silentLogger;

}  // namespace

ILogger* g_pLog = &s_silentLogger;
