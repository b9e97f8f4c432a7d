// What a program says about a message it read and does not act on: one line
// "NAME: ..." on its report stream (standard error) each. The reader says
// what it skipped or threw away, the request loops what they could not hold
// or found cut short; both programs say it here, in the same words. A null
// report stream says nothing.
#pragma once

#include <cstdio>
#include <string>

// `length` bytes skipped `where` ("before a message header", ...), of which
// `first` holds the first (shown escaped, "..." behind when more were
// skipped than shown).
void ReportSkipped(FILE* report, const char* name, long long length, const std::string& first,
                   const char* where);
// A body of `length` bytes read and thrown away: longer than `limit`, or
// no memory for it.
void ReportThrownAway(FILE* report, const char* name, long long length, long long limit);
// A body of `length` bytes that was read but could not be held (no memory).
void ReportUnheld(FILE* report, const char* name, int length);
// A message whose JSON is cut short, dropped; `method` is its method's name
// when that is known whole, else null.
void ReportCutShort(FILE* report, const char* name, const std::string* method);
