// A test's wait for what another thread or process does: the condition is
// looked at every millisecond of the system's clock (never the replaceable
// one, which may be a test's fake that another thread reads) until it holds
// or the wait's deadline passes. A wait that expires is the failure of the
// test that waited, saying what it waited for; that test then ends as any
// failed assertion ends it, and the tests after it run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Clock.h"

// How long a test waits for what should come at once: long enough for a
// loaded machine, short enough that a fault fails soon.
constexpr int kTestWaitMs = 10000;

// Success once `done` holds; failure, naming `what`, when it still does not
// after `ms`. Use it as ASSERT_TRUE(WaitUntil(...)).
inline ::testing::AssertionResult WaitUntil(const std::function<bool()>& done,
                                            const std::string& what, int ms = kTestWaitMs) {
  Clock* clock = SystemClock();
  const long long end = clock->NowMs() + ms;
  while (!done()) {
    if (clock->NowMs() >= end)
      return ::testing::AssertionFailure() << "waited " << ms << " ms for " << what << " in vain";
    clock->Sleep(1);
  }
  return ::testing::AssertionSuccess();
}
