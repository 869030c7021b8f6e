// SPDX-License-Identifier: MIT
#include "date_texts.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace texweave {
namespace {

// Checks how a moment becomes the four date texts, where that moment comes from, and which
// SOURCE_DATE_EPOCH values are accepted. Formatting is tested on fixed moments. The choice of
// source is tested through a replaced clock, which is shared state, so each test that sets it
// takes it out again before its expectations.
TEST(DateTexts, ShowsTheTwelveHourClockAndTwoDigitYears) {
  struct Case {
    platform::DateTime moment;
    const char* date;
    const char* time;
    const char* ipfTime;
    const char* ipfTimeVersion;
  };
  // Midnight keeps hour 00 with "a", noon stays 12 with "p", and 13:45 becomes 01:45p. The version
  // text keeps the 24-hour clock, so 13:45 gives 1345 there.
  const Case cases[] = {
      {{2024, 3, 5, 0, 5, 0}, "05/03/24", "00:05a", "00&colon.05a", "050324.0005"},
      {{2024, 3, 5, 11, 59, 0}, "05/03/24", "11:59a", "11&colon.59a", "050324.1159"},
      {{2024, 3, 5, 12, 0, 0}, "05/03/24", "12:00p", "12&colon.00p", "050324.1200"},
      {{2024, 3, 5, 13, 45, 0}, "05/03/24", "01:45p", "01&colon.45p", "050324.1345"},
      {{2024, 3, 5, 23, 59, 0}, "05/03/24", "11:59p", "11&colon.59p", "050324.2359"},
      {{2000, 1, 7, 9, 3, 0}, "07/01/00", "09:03a", "09&colon.03a", "070100.0903"},
  };
  for (const Case& c : cases) {
    const DateTexts texts = FormatDateTexts(c.moment);
    EXPECT_EQ(texts.date, c.date);
    EXPECT_EQ(texts.time, c.time);
    EXPECT_EQ(texts.ipfTime, c.ipfTime);
    EXPECT_EQ(texts.ipfTimeVersion, c.ipfTimeVersion);
  }
}

TEST(DateTexts, ComeFromTheLocalClockUnlessSourceDateEpochNamesAMoment) {
  // This moment differs from the pinned one in every date field, so a text made from the wrong
  // source shows up.
  platform::SetClockSource([](platform::DateTime& out) {
    out = {2031, 8, 9, 13, 45, 10};
    return true;
  });
  const DateTexts local = MakeDateTexts(std::nullopt);
  const DateTexts pinned = MakeDateTexts(platform::DateTime{2000, 1, 7, 0, 5, 0});
  platform::SetClockSource(nullptr);
  EXPECT_EQ(local.date, "09/08/31");
  EXPECT_EQ(local.time, "01:45p");
  EXPECT_EQ(local.ipfTimeVersion, "090831.1345");
  EXPECT_EQ(pinned.date, "07/01/00");
  EXPECT_EQ(pinned.time, "00:05a");
}

TEST(DateTexts, KeepsThePlaceholdersWhenTheClockCannotBeRead) {
  platform::SetClockSource([](platform::DateTime&) { return false; });
  const DateTexts texts = MakeDateTexts(std::nullopt);
  platform::SetClockSource(nullptr);
  EXPECT_EQ(texts.date, "?\?/?\?/??");
  EXPECT_EQ(texts.time, "??:???");
  EXPECT_EQ(texts.ipfTime, "??&colon.???");
  EXPECT_EQ(texts.ipfTimeVersion, "MMDDYY.HHMM");
}

TEST(SourceDateEpoch, AcceptsOnlyWholeNonNegativeDecimalSecondsThatTheCalendarCanShow) {
  using Kind = SourceDateEpoch::Kind;
  const SourceDateEpoch leapDay = ParseSourceDateEpoch("951782400");  // 2000-02-29 00:00 UTC
  // The moment is looked at only once the kind is known to be kMoment, hence ASSERT.
  ASSERT_EQ(leapDay.kind, Kind::kMoment);
  EXPECT_EQ(FormatDateTexts(leapDay.moment).ipfTimeVersion, "290200.0000");
  struct Case {
    const char* value;
    Kind kind;
  };
  // Form is judged before size: a long digit string ending in "x" is malformed, not out of range.
  // Length alone decides nothing either, since 26 digits that are mostly leading zeros still give
  // 1. The upper limit is tested on both sides, with ...799 accepted and ...800 refused.
  const Case cases[] = {
      {"0", Kind::kMoment},
      {"67768036191676799", Kind::kMoment},           // the last second of year 2147485547
      {"00000000000000000000000001", Kind::kMoment},  // leading zeros, however many
      {"", Kind::kNotWholeSeconds},
      {"-1", Kind::kNotWholeSeconds},
      {"-0", Kind::kNotWholeSeconds},
      {"+5", Kind::kNotWholeSeconds},
      {" 5", Kind::kNotWholeSeconds},
      {"\t5", Kind::kNotWholeSeconds},
      {"5 ", Kind::kNotWholeSeconds},
      {"5\n", Kind::kNotWholeSeconds},
      {"1e9", Kind::kNotWholeSeconds},
      {"12a", Kind::kNotWholeSeconds},
      {"0x10", Kind::kNotWholeSeconds},
      {"99999999999999999999999x", Kind::kNotWholeSeconds},
      {"67768036191676800", Kind::kOutOfRange},
      {"9223372036854775807", Kind::kOutOfRange},
      {"9223372036854775808", Kind::kOutOfRange},      // one past 64 bits
      {"99999999999999999999999", Kind::kOutOfRange},  // beyond 64 bits
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSourceDateEpoch(c.value).kind, c.kind) << c.value;
}

TEST(DateTexts, ShowTheLastTwoDigitsOfEveryYearWithoutASign) {
  struct Case {
    std::int64_t year;
    const char* date;
  };
  // Years before 0 count up within their century: -1 leaves remainder -1, and adding 100 gives 99;
  // -2147483649 leaves -49, which gives 51. The values around 2147483647 show that the year is not
  // cut to 32 bits.
  const Case cases[] = {
      {2147483647, "31/12/47"}, {2147483648, "31/12/48"}, {2147485547, "31/12/47"},
      {100, "31/12/00"},        {-1, "31/12/99"},         {-2147483649, "31/12/51"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTexts(platform::DateTime{c.year, 12, 31, 23, 59, 0}).date, c.date)
        << c.year;
  }
}

}  // namespace
}  // namespace texweave
