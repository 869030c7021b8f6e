// SPDX-License-Identifier: MIT
#include "platform/clock.hpp"

#include <gtest/gtest.h>

namespace {

TEST(UtcDateTime, BreaksDownKnownMoments) {
  struct Case {
    std::int64_t seconds;
    platform::DateTime expected;
  };
  // 946684800 is the start of 2000 in UTC; six days and 300 seconds later it is 00:05 on 7
  // January.
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0}},
      {1709683140, {2024, 3, 5, 23, 59, 0}},
      {946684800 + 6 * 86400 + 300, {2000, 1, 7, 0, 5, 0}},
  };
  for (const Case& c : cases) {
    platform::DateTime got;
    ASSERT_TRUE(platform::UtcDateTime(c.seconds, got));
    EXPECT_EQ(got.year, c.expected.year) << c.seconds;
    EXPECT_EQ(got.month, c.expected.month) << c.seconds;
    EXPECT_EQ(got.day, c.expected.day) << c.seconds;
    EXPECT_EQ(got.hour, c.expected.hour) << c.seconds;
    EXPECT_EQ(got.minute, c.expected.minute) << c.seconds;
  }
}

TEST(LocalDateTime, FollowsAnInstalledSourceAndFallsBackToTheClock) {
  platform::SetClockSource([](platform::DateTime& out) {
    out = {1999, 12, 31, 23, 59, 58};
    return true;
  });
  platform::DateTime got;
  ASSERT_TRUE(platform::LocalDateTime(got));
  EXPECT_EQ(got.year, 1999);
  // A source that fails decides the result: its false is passed on, with no fallback to the system
  // clock.
  platform::SetClockSource([](platform::DateTime&) { return false; });
  EXPECT_FALSE(platform::LocalDateTime(got));
  // Also keeps the pinned clock away from later tests.
  platform::SetClockSource(nullptr);
  ASSERT_TRUE(platform::LocalDateTime(got));
  // `got` still holds 1999 from the first source, so this bound shows that the system clock has
  // overwritten it.
  EXPECT_GE(got.year, 2024);
}

}  // namespace
