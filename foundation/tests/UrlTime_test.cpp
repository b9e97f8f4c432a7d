/*
 * Checks URL encoding and decoding, then the formatting and calendar helpers for Unix times. The
 * time tests run in a fixture that sets TZ to UTC before each one and restores the previous
 * setting afterwards, so a test may switch zones itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "TimeTools.h"
#include "UrlCode.h"

namespace {

// A "%" without two hex digits after it stays as it is, and decoding goes on with the next
// character: in "%%41" the first "%" is kept and "%41" becomes "A".
TEST(UrlCode, Decode) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a+b%41%4g%", "a bA%4g%"},
      {"%2f%2F", "//"},
      {"%e4%B8%ad", "\xE4\xB8\xAD"},
      {"ab%00cd", "ab"},  // stops at an encoded NUL
      {"%", "%"},
      {"%4", "%4"},
      {"%%41", "%A"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(urldecode(c.in), c.out) << c.in;
  EXPECT_EQ(urldecode(nullptr), "");
}

TEST(UrlCode, Encode) {
  EXPECT_EQ(urlencode("a b/\xC3\xA9"), "a%20b%2F%C3%A9");
  EXPECT_EQ(urlencode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(urlencode("+%#?\x01\xFF"), "%2B%25%23%3F%01%FF");
  EXPECT_EQ(urlencode(nullptr), "");
  std::string all;
  // Starts at 1 because a NUL would end the C string passed to the encoder.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(urldecode(urlencode(all.c_str()).c_str()), all);
}

// The local zone is fixed for these tests so that the expected texts hold on
// any machine.
class TimeTools : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    m_hadZone = tz != nullptr;
    // Copied because the pointer from getenv may not survive the setenv below.
    if (tz) m_zone = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    // A variable that was unset is removed again, since an empty TZ is not the same as none.
    if (m_hadZone)
      setenv("TZ", m_zone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  bool m_hadZone = false;
  std::string m_zone;
};

TEST_F(TimeTools, Formats) {
  const unsigned t = 1706745547;  // 2024-01-31 23:59:07 UTC, a Wednesday
  char buf[20];
  EXPECT_STREQ(GetTimeStr(t, buf), "2024-01-31 23:59:07");
  EXPECT_EQ(GetTimeStrM(t), "2024-01-31 23:59");
  char day[11];
  EXPECT_STREQ(GetDayStr(t, day), "2024-01-31");
  // Midnight of the same day: 86347 seconds earlier, which is 23:59:07.
  EXPECT_EQ(GetToday(t), 1706659200u);
  EXPECT_EQ(GetWeek(t), 3);
  // Months count from 0, so January is 0.
  EXPECT_EQ(GetMonths(t), 0);
  // The largest 32-bit value must be read as unsigned, not as a time before 1970.
  EXPECT_STREQ(GetTimeStr(4294967295u, buf), "2106-02-07 06:28:15");
  EXPECT_STREQ(GetTimeStr(0, buf), "1970-01-01 00:00:00");
  EXPECT_EQ(GetNowTimeStr().size(), 19u);
}

TEST_F(TimeTools, LocalZone) {
  setenv("TZ", "XYZ-8", 1);  // eight hours east of UTC
  tzset();
  const unsigned t = 1706745547;
  char buf[20];
  EXPECT_STREQ(GetTimeStr(t, buf), "2024-02-01 07:59:07");
  // Local midnight of 1 February falls eight hours before midnight UTC, so day, weekday and month
  // all move on from the UTC test's results for the same instant.
  EXPECT_EQ(GetToday(t), 1706745600u - 8 * 3600);
  EXPECT_EQ(GetWeek(t), 4);
  EXPECT_EQ(GetMonths(t), 1);
}

}  // namespace
