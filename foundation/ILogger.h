// The process log as its callers see it: five levels, each taking a
// printf-style format and its values. The program installs its log in
// g_pLog at start-up; until then g_pLog points at a log that writes nothing,
// so it is never null.
#pragma once

#if defined(__GNUC__)
#define OV_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define OV_PRINTF_FORMAT(f, a)
#endif

class ILogger {
 public:
  virtual void Debug(const char* format, ...) OV_PRINTF_FORMAT(2, 3) = 0;
  virtual void Info(const char* format, ...) OV_PRINTF_FORMAT(2, 3) = 0;
  virtual void Warn(const char* format, ...) OV_PRINTF_FORMAT(2, 3) = 0;
  virtual void Error(const char* format, ...) OV_PRINTF_FORMAT(2, 3) = 0;
  virtual void Fatal(const char* format, ...) OV_PRINTF_FORMAT(2, 3) = 0;
};

extern ILogger* g_pLog;
