/*
 * Turns a message that passes the level into one line of bounded size, gives it to the callback if
 * one is set, then appends it to the current file. The public level functions, made by a macro,
 * all end in Write, which filters, formats and notifies before it takes the lock. The first line
 * written opens the file; CreateFile renames what an earlier run left before opening, and NewFile
 * has it do so again when the file is full. Both take the lock that Write already holds, so it has
 * to be recursive.
 */
#include "Log.h"

#include <sys/time.h>

#include <cstring>
#include <ctime>

#include "PlatformLinux.h"
#include "TimeTools.h"

namespace {

Platform* ThePlatform() { return PlatformLinux::GetPlatform(); }

}  // namespace

Log::Log(const char* dir, const char* name) {
  Platform* platform = ThePlatform();
  m_lock = platform->NewLock();
  m_name = name ? name : "";
  if (dir) {
    m_dir = dir;
  } else {
    char path[4096] = {0};
    if (platform->GetProcessPath(path, sizeof path)) {
      m_dir = path;
      size_t last = m_dir.find_last_of("/\\");
      if (last != std::string::npos) m_dir.erase(last);
    } else {
      m_dir = ".";  // the executable's folder is unknown: the current one
    }
  }
}

// No lock is taken here, so every thread must have stopped logging by now.
Log::~Log() {
  if (m_pFile) std::fclose(m_pFile);
  ThePlatform()->FreeLock(m_lock);
}

#define OV_LOG_LEVEL_FUNCTION(Name, Tag)    \
  void Log::Name(const char* format, ...) { \
    va_list args;                           \
    va_start(args, format);                 \
    Write(Tag, format, args);               \
    va_end(args);                           \
  }                                         \
  void Log::Name(const char* format, va_list& args) { Write(Tag, format, args); }

OV_LOG_LEVEL_FUNCTION(Debug, kDebug)
OV_LOG_LEVEL_FUNCTION(Info, kInfo)
OV_LOG_LEVEL_FUNCTION(Warn, kWarn)
OV_LOG_LEVEL_FUNCTION(Error, kError)
OV_LOG_LEVEL_FUNCTION(Fatal, kFatal)

#undef OV_LOG_LEVEL_FUNCTION

bool Log::Passes(Level level) const {
  switch (level) {
    case kDebug:
      return m_level >= LOG_LEVEL_DEBUG;
    case kInfo:
      return m_level >= LOG_LEVEL_INFO;
    case kWarn:
      return m_level >= LOG_LEVEL_WARN;
    case kError:
    case kFatal:
      return true;
  }
  return true;
}

void Log::Write(Level level, const char* format, va_list& args) {
  if (!Passes(level) || (!m_pNotify && !m_writeFile) || !format) return;

  char line[kLineRoom] = {0};
  // A head of 27 characters, say, leaves 992 bytes for the message and its NUL; what is longer is
  // cut off.
  int head = FormatLogHead(line);
  // The message may fill the line up to 1019 bytes with its NUL.
  va_list copy;
  // Formatting uses up the copy, leaving the caller's list, passed by reference, as it was.
  va_copy(copy, args);
  std::vsnprintf(line + head, static_cast<size_t>(kLineRoom - 5 - head), format, copy);
  va_end(copy);

  // The callback runs outside the lock, so several threads may be in it at once.
  if (m_pNotify) {
    switch (level) {
      case kDebug:
        m_pNotify->OnDebug(line);
        break;
      case kInfo:
        m_pNotify->OnInfo(line);
        break;
      case kWarn:
        m_pNotify->OnWarn(line);
        break;
      case kError:
        m_pNotify->OnError(line);
        break;
      case kFatal:
        m_pNotify->OnFatal(line);
        break;
    }
  }
  if (!m_writeFile) return;

  Platform* platform = ThePlatform();
  platform->Lock(m_lock);
  // If opening fails, the line misses the file and the next one tries again.
  if (!m_pFile) CreateFile();
  if (m_pFile) {
    std::fprintf(m_pFile, "%s\n", line);
    std::fflush(m_pFile);
    NewFile();
  }
  platform->UnLock(m_lock);
}

void Log::NewFile() {
  Platform* platform = ThePlatform();
  platform->Lock(m_lock);
  if (++m_lineCount >= kLinesPerFile) {
    if (m_pFile) std::fclose(m_pFile);
    // CreateFile returns at once while a file is open, so the pointer must be null first.
    m_pFile = nullptr;
    CreateFile();
  }
  platform->UnLock(m_lock);
}

void Log::CreateFile() {
  Platform* platform = ThePlatform();
  platform->Lock(m_lock);
  if (m_pFile) {
    platform->UnLock(m_lock);
    return;
  }

  time_t now = std::time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);

  std::string folder = m_dir + "/log";
  if (platform->access(folder.c_str()) != 0) platform->mkdir(folder.c_str());

  std::string current = folder + "/" + m_name + "+.log";
  char stamp[96];
  if (m_fileNameType == LOG_FILE_NAME_DATE) {
    std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d-%02d-%02d-%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  } else {
    std::snprintf(stamp, sizeof stamp, "%02d", local.tm_wday);
  }
  std::string archive = folder + "/" + m_name + "_" + stamp + ".log";
  // Weekday names run from 00 (Sunday) to 06 and come round again, so the older archive is removed
  // first.
  if (m_fileNameType != LOG_FILE_NAME_DATE) std::remove(archive.c_str());
  std::rename(current.c_str(), archive.c_str());

  // Appending keeps the old text should the rename have failed.
  m_pFile = std::fopen(current.c_str(), "at");
  m_lineCount = 0;
  // Standard output carries the protocol: the complaint goes to standard error.
  if (!m_pFile) std::fprintf(stderr, "can't open log file %s!\n", current.c_str());
  platform->UnLock(m_lock);
}

int Log::FormatLogHead(char* buf) {
  unsigned threadId = static_cast<unsigned>(ThePlatform()->GetThreadID());
  int length;
  if (m_headType == LOG_HEAD_DATE) {
    length = std::snprintf(buf, kHeadRoom, "[%s %x] ", GetNowTimeStr().c_str(), threadId);
  } else {
    struct timeval now;
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    struct tm local = {};
    localtime_r(&seconds, &local);
    // The fraction is cut, not rounded: 42999 microseconds show as 042.
    int milliseconds = static_cast<int>(static_cast<float>(now.tv_usec) * 0.001f);
    length = std::snprintf(buf, kHeadRoom, "[%d/%d %02d:%02d:%02d %03d %x] ", local.tm_mon + 1,
                           local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds,
                           threadId);
  }
  if (length < 0) length = 0;
  // snprintf returns the length it wanted, while Write needs the offset of the NUL, at most 63.
  if (length >= kHeadRoom) length = kHeadRoom - 1;
  return length;
}
