// SPDX-License-Identifier: MIT
// Today's date from the platform clock, pinned by the clock's test seam.
#include <gtest/gtest.h>

#include "exit_codes.hpp"
#include "platform/clock.hpp"
#include "today.hpp"
#include "tool/exit.hpp"

namespace {

// Checks ReadToday against a clock that the test supplies: one source returns a fixed date, the
// other reports failure. The fixture's destructor passes nullptr to SetClockSource after each
// test, so neither lambda stays installed.
struct PinnedClock : testing::Test {
  ~PinnedClock() override { platform::SetClockSource(nullptr); }
};

TEST_F(PinnedClock, YearIsTakenModulo100WithoutRangeCheck) {
  platform::SetClockSource([](platform::DateTime& out) {
    out = {2005, 2, 9, 23, 59, 59};
    return true;
  });
  int day = 0, month = 0, year = -1;
  EXPECT_EQ(quotidia::ReadToday(day, month, year), tool::kGoOn);
  EXPECT_EQ(day, 9);
  EXPECT_EQ(month, 2);
  EXPECT_EQ(year, 5);
}

TEST_F(PinnedClock, ClockFailureEndsWith200) {
  platform::SetClockSource([](platform::DateTime&) { return false; });
  int day = 0, month = 0, year = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(quotidia::ReadToday(day, month, year), quotidia::kExitNoDate);
  // The failing source leaves errno at the 0 that ReadToday stored, so the reported code falls
  // back to 1.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "QUOTIDIA: DosGetDateTime() failed, DOS RC = 1\a\n");
}

}  // namespace
