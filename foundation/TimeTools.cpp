/*
 * Turns unsigned epoch seconds into local date text, a local midnight and single calendar fields.
 * LocalTime does the breaking down for all of them. Text is first printed into a buffer with room
 * for any year, then returned as a string or cut to the caller's buffer.
 */
#include "TimeTools.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

struct tm LocalTime(unsigned time) {
  time_t value = static_cast<time_t>(time);
  struct tm parts = {};
  localtime_r(&value, &parts);
  return parts;
}

// Room for any year an int holds: "-2147481748-12-31 23:59:59" and its NUL.
const size_t kTimeText = 64;

// Copies at most `room` - 1 bytes and a NUL: the callers' buffers are sized
// for the four-digit years of unsigned 32-bit times.
char* CopyInto(char* buf, const char* text, size_t room) {
  // `room` must be at least 1, since `room` - 1 would wrap at 0.
  size_t length = std::strlen(text);
  if (length >= room) length = room - 1;
  std::memcpy(buf, text, length);
  buf[length] = '\0';
  return buf;
}

std::string FullTimeText(unsigned time) {
  struct tm t = LocalTime(time);
  char text[kTimeText];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

}  // namespace

std::string GetNowTimeStr() { return FullTimeText(static_cast<unsigned>(std::time(nullptr))); }

// A four-digit year gives 10 characters of date, a blank and 8 of time; with the NUL that is 20.
char* GetTimeStr(unsigned time, char* buf) { return CopyInto(buf, FullTimeText(time).c_str(), 20); }

std::string GetTimeStrM(unsigned time) {
  struct tm t = LocalTime(time);
  char buf[kTimeText];
  std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min);
  return buf;
}

char* GetDayStr(unsigned time, char* buf) {
  struct tm t = LocalTime(time);
  char text[kTimeText];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return CopyInto(buf, text, 11);
}

unsigned GetToday(unsigned time) {
  struct tm t = LocalTime(time);
  t.tm_hour = 0;
  t.tm_min = 0;
  t.tm_sec = 0;
  // Lets mktime work out daylight saving for midnight itself; the flag of `time` can be wrong on a
  // day when the clocks change.
  t.tm_isdst = -1;
  return static_cast<unsigned>(std::mktime(&t));
}

int GetWeek(unsigned time) { return LocalTime(time).tm_wday; }

int GetMonths(unsigned time) { return LocalTime(time).tm_mon; }
