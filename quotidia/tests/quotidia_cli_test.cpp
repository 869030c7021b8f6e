// SPDX-License-Identifier: MIT
// QUOTIDIA as a user runs it: banner, checks in order, and suffixes that agree with a
// CRC-16/ARC computed here from the build settings.
#include <gtest/gtest.h>

#include <algorithm>

#include <ctime>
#include <utility>

#include <unistd.h>

#include "closed_stdout.hpp"
#include "program_runner.hpp"
#include "resource_limits.hpp"
#include "traced_writes.hpp"

namespace {

const std::string kBanner =
    "[]----------------------------------------------------------------[]\n"
    "| QUOTIDIA.EXE Version 95.200 (Calculates 4 digit password suffix) |\n"
    "[]----------------------------------------------------------------[]\n\n\n";

// CRC-16/ARC, bit by bit: reflected polynomial 0xA001, no final xor.
std::uint16_t Crc16Arc(std::uint16_t crc, const std::string& bytes) {
  for (char c : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ static_cast<unsigned char>(c));
    for (int i = 0; i < 8; ++i)
      crc = static_cast<std::uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The result line for a number and a date, with the variant text (nullopt: not set).
std::string Expected(int number, int day, int month, int year,
                     const std::optional<std::string>& variant = std::nullopt) {
  const std::uint16_t first =
      Crc16Arc(TEST_CRC16_START, Format("%02d/%s/%02d", day, variant.value_or("").c_str(), day));
  const std::uint16_t second = Crc16Arc(
      first, Format("%04X,%02d,%04d,%02d/%02d/%02d", first, day, number, year, month, day));
  return Format("%02d/%02d/%02d : %04d%s\n", day, month, year, second % 10000,
                variant ? " (varient applied)" : "");
}

// QUOTIDIA run through the one runner, with its variant variable unset unless `variant` is
// given.
kittest::Result Quotidia(const std::vector<std::string>& args,
                         const std::optional<std::string>& variant = std::nullopt,
                         kittest::Run run = {}) {
  static const kittest::ProgramRunner quotidia(QUOTIDIA_PATH, {{TEST_VARIANT_NAME, std::nullopt}});
  run.env[TEST_VARIANT_NAME] = variant;
  return quotidia.Run(args, std::move(run));
}

std::string Sorry(int code) {
  return kBanner + Format("QUOTIDIA: Sorry, can't complete (%d)\a\n", code);
}

// Arguments that are refused, and the code of the check that refuses them.
struct Refusal {
  std::vector<std::string> args;
  int code;
};

void ExpectRefused(const std::vector<Refusal>& cases) {
  for (const auto& c : cases) {
    const auto r = Quotidia(c.args);
    EXPECT_EQ(r.exitCode, c.code) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Sorry(c.code)) << testing::PrintToString(c.args);
  }
}

TEST(Quotidia, ChecksRunInOrderAndTheFirstFailureDecides) {
  ExpectRefused({
      {{}, 169},
      {{"1234", "1"}, 169},
      {{"1234", "1", "2"}, 169},
      {{"1", "2", "3", "4", "5"}, 169},
      {{"999"}, 174},
      {{"10000"}, 174},
      {{"12a4"}, 174},
      {{"1234 "}, 174},
      {{"-1234"}, 174},
      {{""}, 174},
      {{"0x4d2"}, 174},
      {{"99999999999999999999999"}, 174},
      {{"999", "0", "0", "0"}, 174},
      {{"1234", "0", "1", "95"}, 182},
      {{"1234", "32", "1", "95"}, 182},
      {{"1234", "-1", "1", "95"}, 182},
      {{"1234", "1x", "13", "93"}, 182},
      {{"1234", "1", "0", "95"}, 187},
      {{"1234", "1", "13", "95"}, 187},
      {{"1234", "1", "-2", "95"}, 187},
      {{"1234", "1", "1", "93"}, 192},
      {{"1234", "1", "1", "00"}, 192},
      {{"1234", "1", "1", "1995"}, 192},
      {{"1234", "1", "1", "100"}, 192},
  });
}

// strtoul negates a magnitude after a minus sign in unsigned arithmetic; a minus sign is
// refused however large the magnitude, so that no negative text wraps around into range.
TEST(Quotidia, MinusSignIsRefusedEvenWhenItsMagnitudeWouldWrapIntoRange) {
  ExpectRefused({
      {{"-18446744073709550616", "5", "3", "95"}, 174},  // wraps to 1000
      {{"-18446744073709550616"}, 174},
      {{" -18446744073709541617"}, 174},  // wraps to 9999
      {{"\t\n-1234"}, 174},
      {{"-0"}, 174},
      {{"1234", "-18446744073709551585", "1", "95"}, 182},    // wraps to 31
      {{"1234", "  -18446744073709551615", "1", "95"}, 182},  // wraps to 1
      {{"1234", "5", "-18446744073709551604", "95"}, 187},    // wraps to 12
      {{"1234", "5", "\v-18446744073709551615", "95"}, 187},
      {{"1234", "5", "3", "-18446744073709551521"}, 192},   // wraps to 95
      {{"1234", "5", "3", " -18446744073709551522"}, 192},  // wraps to 94
  });
}

TEST(Quotidia, SuffixAgreesWithReference) {
  struct Case {
    std::vector<std::string> args;
    int number, day, month, year;
  };
  const std::vector<Case> cases = {
      {{"1000", "1", "1", "94"}, 1000, 1, 1, 94},
      {{"9999", "31", "12", "99"}, 9999, 31, 12, 99},
      {{"4711", "05", "7", "96"}, 4711, 5, 7, 96},
      {{"  +4711", "5", "+07", " 96"}, 4711, 5, 7, 96},  // strtoul reads blanks and a plus
      {{"2345", "31", "2", "97"}, 2345, 31, 2, 97},      // no test of the month's length
      {{"01234", "9", "9", "98"}, 1234, 9, 9, 98},
  };
  const std::vector<std::optional<std::string>> variants = {std::nullopt, "", "east",
                                                            std::string(193, 'v')};
  for (const auto& variant : variants) {
    for (const auto& c : cases) {
      const auto r = Quotidia(c.args, variant);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.err, kBanner);
      EXPECT_EQ(r.out, Expected(c.number, c.day, c.month, c.year, variant))
          << testing::PrintToString(c.args) << " variant " << variant.value_or("(unset)");
    }
  }
}

TEST(Quotidia, EmptyVariantIsAppliedButChangesNothing) {
  const auto unset = Quotidia({"4711", "1", "2", "95"});
  const auto empty = Quotidia({"4711", "1", "2", "95"}, "");
  EXPECT_EQ(unset.out.substr(0, 15), empty.out.substr(0, 15));
  EXPECT_EQ(empty.out.substr(15), " (varient applied)\n");
  EXPECT_NE(Quotidia({"4711", "1", "2", "95"}, "x").out.substr(0, 15), unset.out.substr(0, 15));
}

TEST(Quotidia, SuffixKeepsLeadingZeros) {
  // Find a number whose suffix is below 1000; about one in ten is.
  for (int number = 1000; number < 1400; ++number) {
    const std::string line = Expected(number, 3, 4, 95);
    if (line[11] != '0') continue;
    EXPECT_EQ(Quotidia({std::to_string(number), "3", "4", "95"}).out, line);
    return;
  }
  FAIL() << "no suffix below 1000 found";
}

struct Day {
  int day, month, year;
  bool operator==(const Day&) const = default;
};

Day LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_mday, tm.tm_mon + 1, (tm.tm_year + 1900) % 100};
}

TEST(Quotidia, OneArgumentMeansTodaysLocalDate) {
  // The date is read right before and after the run, so a run across midnight still
  // matches one of them. The four-argument form takes years 94 to 99 only, so the
  // result is compared with the same calculation for today's date.
  for (const char* tz : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
    kittest::Run run;
    run.env["TZ"] = tz;
    setenv("TZ", tz, 1);
    tzset();
    const Day before = LocalToday();
    const auto r = Quotidia({"4711"}, std::nullopt, run);
    const Day after = LocalToday();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out == Expected(4711, before.day, before.month, before.year) ||
                r.out == Expected(4711, after.day, after.month, after.year))
        << tz << ": " << r.out;
  }
  unsetenv("TZ");
  tzset();
}

TEST(Quotidia, FourArgumentFormAgreesWithTheCalculationForAnyDay) {
  // Together with the test above: the one-argument form is the four-argument form for today.
  for (int year = 94; year <= 99; ++year) {
    const auto r = Quotidia({"4711", "28", "11", std::to_string(year)}, "v");
    EXPECT_EQ(r.out, Expected(4711, 28, 11, year, "v"));
  }
}

TEST(Quotidia, VariantTextOver193CharactersIsRefused) {
  const auto r = Quotidia({"4711", "1", "2", "95"}, std::string(194, 'v'));
  EXPECT_EQ(r.exitCode, 205);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kBanner + "QUOTIDIA: The variant text is longer than 193 characters\a\n");
}

TEST(Quotidia, OutputThatCannotBeWrittenIsNoSuccess) {
  kittest::Run full;
  full.stdoutPath = "/dev/full";
  auto r = Quotidia({"4711", "1", "2", "95"}, std::nullopt, full);
  EXPECT_EQ(r.exitCode, 210);
  EXPECT_EQ(r.err, kBanner + "QUOTIDIA: Cannot write standard output: No space left on device\a\n");

  kittest::Run closed;
  closed.beforeExec = kittest::CloseStdoutPipe;
  r = Quotidia({"4711", "1", "2", "95"}, std::nullopt, closed);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 210);
  EXPECT_EQ(r.err, kBanner + "QUOTIDIA: Cannot write standard output: Broken pipe\a\n");

  // A file-size limit (ulimit -f) that leaves no room: a write error, not death by SIGXFSZ.
  // (valgrind writes files of its own at start, which such a limit refuses.)
  if (kittest::UnderValgrind()) return;
  const kittest::ScratchDir dir;
  kittest::Run limited;
  limited.beforeExec = kittest::LimitResource(RLIMIT_FSIZE, 0);
  limited.stdoutPath = dir / "out";
  r = Quotidia({"4711", "1", "2", "95"}, std::nullopt, limited);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 210);
  EXPECT_EQ(r.err, kBanner + "QUOTIDIA: Cannot write standard output: File too large\a\n");
  EXPECT_EQ(kittest::ReadFile(dir / "out"), "");
}

// Started with standard descriptors closed: a standard output closed at start is still no
// success, and the other two closed change nothing else.
TEST(Quotidia, ClosedStandardDescriptors) {
  const std::string kBadDescriptor =
      "QUOTIDIA: Cannot write standard output: Bad file descriptor\a\n";
  struct Case {
    std::vector<int> closed;
    int code;
    std::string out, err;
  };
  const std::vector<Case> cases = {
      {{1}, 210, "", kBanner + kBadDescriptor},
      {{1, 2}, 210, "", ""},
      {{0, 1, 2}, 210, "", ""},
      {{0, 2}, 0, Expected(4711, 1, 2, 95), ""},
      {{2}, 0, Expected(4711, 1, 2, 95), ""},
  };
  for (const auto& c : cases) {
    // valgrind itself does not start without its standard error.
    const bool closesErr = std::find(c.closed.begin(), c.closed.end(), 2) != c.closed.end();
    if (closesErr && kittest::UnderValgrind()) continue;
    kittest::Run run;
    run.beforeExec = [closed = c.closed] {
      for (int fd : closed) close(fd);
    };
    const auto r = Quotidia({"4711", "1", "2", "95"}, std::nullopt, run);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, c.code) << testing::PrintToString(c.closed);
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.closed);
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.closed);
  }
}

// The banner, the result line and a refusal each leave in one write, so that the lines of
// build steps that share a log never tear.
TEST(Quotidia, NoWriteEndsInsideALine) {
  if (const std::string why = kittest::WhyNoTrace(); !why.empty()) GTEST_SKIP() << why;
  const kittest::ProgramRunner quotidia(QUOTIDIA_PATH, {{TEST_VARIANT_NAME, std::nullopt}});
  for (const std::vector<std::string>& args : {std::vector<std::string>{"4711", "1", "2", "95"},
                                               std::vector<std::string>{"1234", "32", "1", "95"}}) {
    const kittest::Traced traced = quotidia.RunTraced(args);
    const auto torn = kittest::TornWrites(traced.writes);
    EXPECT_TRUE(torn.empty()) << kittest::Shown(torn);
    std::size_t toOutput = 0;
    for (const kittest::TracedWrite& write : traced.writes) toOutput += write.fd == 1 ? 1 : 0;
    EXPECT_EQ(toOutput, traced.result.out.empty() ? 0u : 1u) << traced.result.out;
  }
}

}  // namespace
