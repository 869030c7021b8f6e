// SPDX-License-Identifier: MIT
// The idle wait after the command has ended, with time passed by a fake clock that plays the
// reader's part between the periods.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "capture.hpp"
#include "idle_wait.hpp"

namespace {

using twyn::Capture;
using twyn::kIdlePeriodMs;

struct FakeClock {
  std::vector<unsigned> sleeps;
  std::function<void(unsigned period)> during;  // what the reader does in period n (from 0)

  twyn::Sleeper Sleeper() {
    return [this](unsigned ms) {
      if (during) during(static_cast<unsigned>(sleeps.size()));
      sleeps.push_back(ms);
    };
  }
};

// A capture whose reader has opened the file.
struct ReadyCapture : Capture {
  ReadyCapture() : Capture(twyn::OutputFile{}) { readerReady.store(true); }
};

unsigned Periods(const FakeClock& clock) {
  for (const unsigned ms : clock.sleeps) EXPECT_EQ(ms, kIdlePeriodMs);
  return static_cast<unsigned>(clock.sleeps.size());
}

TEST(WaitForCapture, AlwaysSleepsOneWholePeriodEvenWithoutReader) {
  FakeClock clock;
  Capture capture(twyn::OutputFile{});
  twyn::WaitForCapture(capture, false, clock.Sleeper());
  EXPECT_EQ(Periods(clock), 1u);

  FakeClock quiet;
  ReadyCapture ready;
  twyn::WaitForCapture(ready, true, quiet.Sleeper());
  EXPECT_EQ(Periods(quiet), 1u);
}

TEST(WaitForCapture, EndsAfterTheFirstPeriodWithoutARead) {
  FakeClock clock;
  ReadyCapture capture;
  clock.during = [&](unsigned period) {
    if (period < 2) capture.pipeActivity.store(true);  // reads in periods 0 and 1
  };
  twyn::WaitForCapture(capture, true, clock.Sleeper());
  EXPECT_EQ(Periods(clock), 3u);
}

TEST(WaitForCapture, EndsAtOnceWhenTheReaderMetEndOfFile) {
  FakeClock clock;
  ReadyCapture capture;
  clock.during = [&](unsigned) {
    capture.pipeActivity.store(true);
    capture.readerFinished.store(true);
  };
  twyn::WaitForCapture(capture, true, clock.Sleeper());
  EXPECT_EQ(Periods(clock), 1u);
}

TEST(WaitForCapture, WaitsForAReaderThatHasNotOpenedTheFileYet) {
  FakeClock clock;
  Capture capture(twyn::OutputFile{});
  clock.during = [&](unsigned period) {
    if (period == 5) capture.readerReady.store(true);
  };
  twyn::WaitForCapture(capture, true, clock.Sleeper());
  EXPECT_EQ(Periods(clock), 6u);
}

// Bytes the command wrote that are still in the pipe, or taken but not yet shown, keep the
// wait going however long it takes, past the limit for stragglers.
TEST(WaitForCapture, WaitsUntilEverythingTheCommandWroteIsShown) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "abcdef", 6), 6);
  FakeClock clock;
  ReadyCapture capture;
  capture.pipeRead = ends[0];
  capture.bytesCaptured.store(4);
  capture.bytesShown.store(4);
  clock.during = [&](unsigned period) {
    if (period == 7) {  // the reader takes the six bytes; their screen copy lasts a while
      char buffer[6];
      ASSERT_EQ(read(ends[0], buffer, sizeof buffer), 6);
      capture.bytesCaptured.store(10);
      capture.pipeActivity.store(true);
    }
    if (period == 9) capture.bytesShown.store(10);
  };
  twyn::WaitForCapture(capture, true, clock.Sleeper());
  EXPECT_EQ(Periods(clock), 10u);
  close(ends[0]);
  close(ends[1]);
}

TEST(WaitForCapture, StragglersThatKeepWritingHoldItOnlyUpToTheLimit) {
  FakeClock clock;
  ReadyCapture capture;
  clock.during = [&](unsigned) {
    capture.pipeActivity.store(true);
    capture.bytesCaptured.fetch_add(5);
    capture.bytesShown.fetch_add(5);
  };
  twyn::WaitForCapture(capture, true, clock.Sleeper());
  EXPECT_EQ(Periods(clock) * kIdlePeriodMs, twyn::kStragglerLimitMs);
}

}  // namespace
