// SPDX-License-Identifier: MIT
// The date and time texts at fixed moments, SOURCE_DATE_EPOCH and the local clock.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "texweave_run.hpp"

namespace texweave_test {
namespace {

// Runs the built program on one line of four date and time placeholders and checks what is filled
// in. The tests either fix the moment through SOURCE_DATE_EPOCH or leave it unset and vary only
// TZ. They pass $StopTextChanges because the placeholders are filled in while the changes are
// stopped.
const std::string kChanges = "$DefineTextChange /x/ /y/\n";
const std::string kStamps = "<$Date?> <$Time?> <$IpfTime?> <$IpfTimeVersion?>\n";

TEST(DateTexts, ShowTheMomentOfSourceDateEpochInUtc) {
  struct Case {
    const char* epoch;
    const char* line;
  };
  // 1709597100 is 19787 whole days and 300 seconds, so 00:05. The hour after midnight shows as 00,
  // noon as 12, and the version stamp keeps the 24-hour clock: 01:45p goes with 1345.
  const Case cases[] = {
      {"1709597100", "05/03/24 00:05a 00&colon.05a 050324.0005\n"},
      {"1709639940", "05/03/24 11:59a 11&colon.59a 050324.1159\n"},
      {"1709640000", "05/03/24 12:00p 12&colon.00p 050324.1200\n"},
      {"1709646300", "05/03/24 01:45p 01&colon.45p 050324.1345\n"},
      {"1709683140", "05/03/24 11:59p 11&colon.59p 050324.2359\n"},
      {"947203500", "07/01/00 00:05a 00&colon.05a 070100.0005\n"},
      {"4133937660", "31/12/00 12:01p 12&colon.01p 311200.1201\n"},
      // Years beyond 31 bits: still their last two digits.
      {"67767976233532740", "31/12/47 11:59p 11&colon.59p 311247.2359\n"},
      {"67767976233532800", "01/01/48 00:00a 00&colon.00a 010148.0000\n"},
      {"67768036191676799", "31/12/47 11:59p 11&colon.59p 311247.2359\n"},
  };
  Texweave tw;
  for (const Case& c : cases) {
    // The local time zone plays no part.
    const Outcome o = tw.Run(kChanges, kStamps, {"$StopTextChanges"},
                             {{"SOURCE_DATE_EPOCH", c.epoch}, {"TZ", "XYZ-14"}});
    EXPECT_EQ(o.code, 0) << c.epoch;
    EXPECT_EQ(o.file, c.line) << c.epoch;
  }
}

TEST(DateTexts, ABadSourceDateEpochEndsTheRunBeforeTheChangesFileIsRead) {
  Texweave tw;
  // The last value is both malformed and too large; it has to be reported as malformed.
  for (const char* bad : {"", "-1", "12.5", "1e9", " 7", "7 ", "0x1F", "99999999999999999999x"}) {
    const Outcome o = tw.RunArgs({"missing-changes", "in", "out"}, {{"SOURCE_DATE_EPOCH", bad}});
    EXPECT_EQ(o.code, 247) << bad;
    EXPECT_EQ(o.err, "ERROR: SOURCE_DATE_EPOCH \"" + std::string(bad) +
                         "\" is not a whole number of seconds\a\a\n\n")
        << bad;
  }
  // A whole number that the calendar cannot show, up to beyond 64 bits.
  for (const char* far : {"67768036191676800", "9223372036854775807", "99999999999999999999"}) {
    const Outcome o = tw.RunArgs({"missing-changes", "in", "out"}, {{"SOURCE_DATE_EPOCH", far}});
    EXPECT_EQ(o.code, 247) << far;
    EXPECT_EQ(o.err,
              "ERROR: SOURCE_DATE_EPOCH \"" + std::string(far) + "\" is out of range\a\a\n\n")
        << far;
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(o.file);
  }
  // The options come first.
  EXPECT_EQ(tw.RunArgs({"ch", "in", "out", "-x"}, {{"SOURCE_DATE_EPOCH", "bad"}}).code, 255);
}

TEST(DateTexts, FollowTheLocalClockAndItsTimeZone) {
  Texweave tw;
  const Outcome utc = tw.Run(kChanges, kStamps, {"$StopTextChanges"}, {{"TZ", "UTC0"}});
  // A minus sign in a POSIX TZ value means east of Greenwich, so this zone is 14 hours ahead of
  // UTC.
  const Outcome east = tw.Run(kChanges, kStamps, {"$StopTextChanges"}, {{"TZ", "XYZ-14"}});
  // The \1 makes the hour of the second clock text repeat that of the first.
  const std::regex stamps(R"(\d\d/\d\d/\d\d (\d\d):\d\d[ap] \1&colon\.\d\d[ap] \d{6}\.\d{4}\n)");
  // The run has to stop here if a file is missing, because both are dereferenced below.
  ASSERT_TRUE(utc.file && east.file);
  EXPECT_TRUE(std::regex_match(*utc.file, stamps)) << *utc.file;
  EXPECT_TRUE(std::regex_match(*east.file, stamps)) << *east.file;
  // Fourteen hours apart: the 24-hour clock of the stamps differs.
  EXPECT_NE(utc.file->substr(utc.file->size() - 5, 2), east.file->substr(east.file->size() - 5, 2));
}

}  // namespace
}  // namespace texweave_test
