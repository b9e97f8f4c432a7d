// Local-time formatting. Times are seconds since the epoch broken down in the
// local time zone; everything goes through localtime_r, so any thread may
// call these.
#pragma once

#include <string>

// The current time as "%d-%02d-%02d %02d:%02d:%02d".
std::string GetNowTimeStr();
// `time` as "%d-%02d-%02d %02d:%02d:%02d" into `buf` (at least 20 bytes).
char* GetTimeStr(unsigned time, char* buf);
// "%d-%02d-%02d %02d:%02d" (no seconds).
std::string GetTimeStrM(unsigned time);
// "%d-%02d-%02d" into `buf` (at least 11 bytes).
char* GetDayStr(unsigned time, char* buf);
// The local midnight that begins the day of `time`.
unsigned GetToday(unsigned time);
// The weekday, 0 for Sunday to 6 for Saturday.
int GetWeek(unsigned time);
// The month, 0 for January to 11 for December.
int GetMonths(unsigned time);
