// The file logger: five levels, a head on every line, an optional callback
// that sees every line, one current file per log name in a "log" folder,
// archived at every start and after every million lines.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "ILogger.h"

// Which levels pass: every level at 5; 4 stops Debug; 3 stops Debug and
// Info; 2 and below let only Error and Fatal through, which always pass.
enum LogLevel {
  LOG_LEVEL_FATAL = 1,
  LOG_LEVEL_ERROR = 2,
  LOG_LEVEL_WARN = 3,
  LOG_LEVEL_INFO = 4,
  LOG_LEVEL_DEBUG = 5,
};

// How archived files are named: by date and time, or by weekday (at most
// seven archives, each replaced a week later).
enum LogFileNameType {
  LOG_FILE_NAME_DATE = 0,
  LOG_FILE_NAME_WEEKDAY = 1,
};

// The head of a line: "[2024-01-31 23:59:07 1a2b] " or "[1/31 23:59:07 042 1a2b] ".
enum LogHeadType {
  LOG_HEAD_DATE = 0,
  LOG_HEAD_MILLISECONDS = 1,
};

// Sees every line that passes the level, head included, without a line
// break; override only what is wanted.
class ILogNotify {
 public:
  virtual void OnDebug(const char* line) {}
  virtual void OnInfo(const char* line) {}
  virtual void OnWarn(const char* line) {}
  virtual void OnError(const char* line) {}
  virtual void OnFatal(const char* line) {}

 protected:
  ~ILogNotify() = default;
};

class Log : public ILogger {
 public:
  // `dir` null: the running executable's folder. The platform object must
  // exist before the first log is made.
  Log(const char* dir, const char* name);
  ~Log();

  void SetLogLevel(LogLevel level) { m_level = level; }
  void SetLogFileNameType(LogFileNameType type) { m_fileNameType = type; }
  void SetLogHeadType(LogHeadType type) { m_headType = type; }
  void SetWriteFile(bool write) { m_writeFile = write; }
  void SetLogNotify(ILogNotify* notify) { m_pNotify = notify; }

  void Debug(const char* format, ...) override OV_PRINTF_FORMAT(2, 3);
  void Info(const char* format, ...) override OV_PRINTF_FORMAT(2, 3);
  void Warn(const char* format, ...) override OV_PRINTF_FORMAT(2, 3);
  void Error(const char* format, ...) override OV_PRINTF_FORMAT(2, 3);
  void Fatal(const char* format, ...) override OV_PRINTF_FORMAT(2, 3);

  // The same with an argument list.
  void Debug(const char* format, va_list& args) OV_PRINTF_FORMAT(2, 0);
  void Info(const char* format, va_list& args) OV_PRINTF_FORMAT(2, 0);
  void Warn(const char* format, va_list& args) OV_PRINTF_FORMAT(2, 0);
  void Error(const char* format, va_list& args) OV_PRINTF_FORMAT(2, 0);
  void Fatal(const char* format, va_list& args) OV_PRINTF_FORMAT(2, 0);

  // Opens the current file when none is open, archiving the previous one.
  void CreateFile();
  // Counts one written line; after the millionth the file is archived and a
  // fresh one opened.
  void NewFile();
  // Writes the head of a line into `buf` (at least kHeadRoom bytes) and
  // returns its length.
  int FormatLogHead(char* buf);

  // The line buffer: a head and its message take at most kLineRoom - 6 bytes.
  static const int kLineRoom = 1024;
  static const int kHeadRoom = 64;
  static const int kLinesPerFile = 1000000;

 private:
  enum Level { kDebug, kInfo, kWarn, kError, kFatal };
  void Write(Level level, const char* format, va_list& args) OV_PRINTF_FORMAT(3, 0);
  bool Passes(Level level) const;

  FILE* m_pFile = nullptr;
  ILogNotify* m_pNotify = nullptr;
  std::string m_dir;
  std::string m_name;
  int m_lineCount = 0;
  bool m_writeFile = true;
  LogLevel m_level = LOG_LEVEL_DEBUG;
  LogFileNameType m_fileNameType = LOG_FILE_NAME_DATE;
  LogHeadType m_headType = LOG_HEAD_DATE;
  void* m_lock = nullptr;
};
