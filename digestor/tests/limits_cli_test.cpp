// SPDX-License-Identifier: MIT
// Texts that do not fit are refused, never cut; output that cannot be written is no success.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include "closed_stdout.hpp"
#include "digestor_reference.hpp"
#include "scratch_dir.hpp"

namespace digestor_test {
namespace {

TEST(DigestorLimits, PasswordOver190Characters) {
  const std::string fits(190, 'p');
  EXPECT_EQ(Digestor({fits}).out, Report(std::string(190, 'P'), ReferenceHash(fits)));
  const auto r = Digestor({fits + "p"});
  EXPECT_EQ(r.exitCode, 70);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: The password is longer than 190 characters!\a\a\n");
}

TEST(DigestorLimits, VariantTextOver189Characters) {
  const std::string fits(189, 'v');
  EXPECT_EQ(Digestor({"pw"}, fits).exitCode, 100);
  auto r = Digestor({"pw"}, fits + "v");
  EXPECT_EQ(r.exitCode, 71);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: The variant text is longer than 189 characters!\a\a\n");

  kittest::ScratchDir dir;
  const std::string list = dir.Write("list", "~copied\n\nfield\n");
  r = Digestor({"@" + list, "$P1"}, fits + "v");
  EXPECT_EQ(r.exitCode, 71);
  EXPECT_EQ(r.out, "copied\n");
  EXPECT_EQ(r.err, "ERROR: The variant text is longer than 189 characters (line 3 of \"" + list +
                       "\")\a\a\n\n");
}

TEST(DigestorLimits, FieldOver190CharactersStopsAtItsLine) {
  kittest::ScratchDir dir;
  const std::string fits(190, 'f');
  const std::string list =
      dir.Write("list", "one\n" + fits + "\n; note\na b \"" + fits + "g\" d\nnever\n");
  const auto r = Digestor({"@" + list, "[$P1]"});
  EXPECT_EQ(r.exitCode, 70);
  EXPECT_EQ(r.out, "[one]\n[" + fits + "]\n");
  EXPECT_EQ(r.err,
            "ERROR: Field 3 on line 4 of \"" + list + "\" is longer than 190 characters\a\a\n\n");
}

TEST(DigestorLimits, ExpandedLineOver1000Characters) {
  kittest::ScratchDir dir;
  const std::string field(190, 'f');
  const std::string list = dir.Write("list", "short\n" + field + "\n");
  // Five fields of 190 and 50 characters more make exactly 1000.
  const std::string fits = std::string(50, '-') + "$P1$P1$P1$P1$P1";
  auto r = Digestor({"@" + list, fits});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.size(), 50 + 5 * 5 + 1 + 1000 + 1);
  r = Digestor({"@" + list, "+" + fits});
  EXPECT_EQ(r.exitCode, 72);
  EXPECT_EQ(r.out, "+" + std::string(50, '-') + "shortshortshortshortshort\n");
  EXPECT_EQ(r.err, "ERROR: The expanded line for line 2 of \"" + list +
                       "\" is longer than 1000 characters\a\a\n\n");
}

// The line by line fallback (a field that could make a marker) in its worst single step: 333
// markers, each replaced by a field of 190 characters, are refused after that step.
TEST(DigestorLimits, TheWorstSingleReplacementIsRefusedAfterItsStep) {
  kittest::ScratchDir dir;
  const std::string field = "$P2" + std::string(187, 'f');
  const std::string list = dir.Write("list", field + " two\n");
  std::string templ;
  for (int i = 0; i < 333; ++i) templ += "$P1";
  const auto r = Digestor({"@" + list, templ});
  EXPECT_EQ(r.exitCode, 72);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: The expanded line for line 1 of \"" + list +
                       "\" is longer than 1000 characters\a\a\n\n");
}

TEST(DigestorLimits, TemplateOver1000CharactersIsRefusedAtTheFirstDataLine) {
  kittest::ScratchDir dir;
  const std::string list = dir.Write("list", "~copy\nfield\n");
  EXPECT_EQ(Digestor({"@" + list, std::string(1000, 't')}).exitCode, 0);
  // Even when "$NewLine" would shrink it: the whole template must fit the line first.
  const auto r = Digestor({"@" + list, std::string(995, 't') + "$NewLine"});
  EXPECT_EQ(r.exitCode, 72);
  EXPECT_EQ(r.out, "copy\n");
  EXPECT_EQ(r.err, "ERROR: The expanded line for line 2 of \"" + list +
                       "\" is longer than 1000 characters\a\a\n\n");
}

const std::string kNoSpace = "ERROR: Cannot write standard output: No space left on device\a\a\n";
const std::string kBrokenPipe = "ERROR: Cannot write standard output: Broken pipe\a\a\n";

TEST(DigestorLimits, FullDiskIsAWriteError) {
  kittest::ScratchDir dir;
  const std::string list = dir.Write("list", "a\nb\n");
  for (const auto& args : std::vector<std::vector<std::string>>{{"pw"}, {"@" + list, "$P1"}}) {
    kittest::Run run;
    run.stdoutPath = "/dev/full";
    const auto r = Digestor(args, std::nullopt, run);
    EXPECT_EQ(r.exitCode, 74);
    EXPECT_EQ(r.err, kNoSpace);
  }
}

TEST(DigestorLimits, ClosedPipeIsAWriteErrorNotASignal) {
  kittest::ScratchDir dir;
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += std::to_string(i) + " line\n";
  const std::string list = dir.Write("list", lines);
  for (const auto& args : std::vector<std::vector<std::string>>{{"pw"}, {"@" + list, "$P1#"}}) {
    kittest::Run run;
    run.beforeExec = kittest::CloseStdoutPipe;
    const auto r = Digestor(args, std::nullopt, run);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 74);
    EXPECT_EQ(r.err, kBrokenPipe);
  }
}

// Started with standard descriptors closed, as cron and some daemons start programs: the
// input file cannot take the place of one, and a standard output closed at start is still
// reported as a write error, never taken for success.
TEST(DigestorLimits, ClosedStandardDescriptors) {
  kittest::ScratchDir dir;
  const std::string list = dir.Write("list", "alice\n~copied\n");
  const std::string report = Report("PW", ReferenceHash("pw"));
  const std::string kBadDescriptor =
      "ERROR: Cannot write standard output: Bad file descriptor\a\a\n";
  struct Case {
    std::vector<int> closed;
    std::vector<std::string> args;
    int code;
    std::string out, err;
  };
  const std::vector<Case> cases = {
      {{1}, {"pw"}, 74, "", kBadDescriptor},
      {{1}, {"@" + list, "[$P1]"}, 74, "", kBadDescriptor},
      {{1, 2}, {"@" + list, "[$P1]"}, 74, "", ""},
      {{0, 1, 2}, {"pw"}, 74, "", ""},
      {{0}, {"@" + list, "[$P1]"}, 0, "[alice]\ncopied\n", ""},
      {{0, 2}, {"@" + list, "[$P1]"}, 0, "[alice]\ncopied\n", ""},
      {{2}, {"pw"}, 100, report, ""},
  };
  for (const auto& c : cases) {
    // valgrind itself does not start without its standard error.
    const bool closesErr = std::find(c.closed.begin(), c.closed.end(), 2) != c.closed.end();
    if (closesErr && kittest::UnderValgrind()) continue;
    kittest::Run run;
    run.beforeExec = [closed = c.closed] {
      for (int fd : closed) close(fd);
    };
    const auto r = Digestor(c.args, std::nullopt, run);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, c.code) << testing::PrintToString(c.closed) << " " << c.args[0];
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.closed) << " " << c.args[0];
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.closed) << " " << c.args[0];
  }
}

}  // namespace
}  // namespace digestor_test
