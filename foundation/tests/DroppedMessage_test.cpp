/*
 * Checks the exact text of the reports made when input bytes or whole messages are dropped. Each
 * table case pairs a callable that makes one report with the full line expected, final newline
 * included; Said runs the callable on a temporary stream and hands back what was written.
 */
#include "DroppedMessage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// What `say` writes on a report stream of its own.
std::string Said(const std::function<void(FILE*)>& say) {
  FILE* report = tmpfile();
  say(report);
  std::string out;
  rewind(report);
  // An int, so that EOF stays distinct from a 0xFF byte.
  int c;
  while ((c = getc(report)) != EOF) out += (char)c;
  fclose(report);
  return out;
}

// The number is the count of bytes skipped, the quoted text only their start. Nine skipped with
// "abc" kept gives "abc" and three dots; one skipped with "ab" kept quotes just "a" and says
// "byte". A count of 0 writes nothing.
TEST(DroppedMessage, SaysOneLineEach) {
  const std::string method = "text\"Document/didOpen";
  struct Case {
    const char* name;
    std::function<void(FILE*)> say;
    const char* expected;
  } cases[] = {
      {"skipped, all shown", [](FILE* f) { ReportSkipped(f, "p", 2, "x\n", "before a header"); },
       "p: skipped 2 bytes before a header: \"x\\n\"\n"},
      {"skipped, more than shown",
       [](FILE* f) { ReportSkipped(f, "p", 9, "abc", "at the end of the input"); },
       "p: skipped 9 bytes at the end of the input: \"abc\"...\n"},
      {"one byte skipped, fewer than kept",
       [](FILE* f) { ReportSkipped(f, "p", 1, "ab", "before a header"); },
       "p: skipped 1 byte before a header: \"a\"\n"},
      {"nothing skipped", [](FILE* f) { ReportSkipped(f, "p", 0, "ab", "here"); }, ""},
      {"thrown away", [](FILE* f) { ReportThrownAway(f, "p", 60000000, 52428800); },
       "p: a message of 60000000 bytes was thrown away (longer than 52428800 bytes, or no "
       "memory for it)\n"},
      {"unheld", [](FILE* f) { ReportUnheld(f, "p", 45); },
       "p: no memory to hold a message of 45 bytes; it is dropped\n"},
      {"cut short, named", [&](FILE* f) { ReportCutShort(f, "p", &method); },
       "p: a message whose JSON is cut short was dropped: \"text\\\"Document/didOpen\"\n"},
      {"cut short", [](FILE* f) { ReportCutShort(f, "p", nullptr); },
       "p: a message whose JSON is cut short was dropped\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Said(c.say), c.expected) << c.name;
}

}  // namespace
