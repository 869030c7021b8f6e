// SPDX-License-Identifier: MIT
// The command line of DIGESTOR: which mode runs, and the messages of a wrong one.
#include <gtest/gtest.h>

#include "digestor_reference.hpp"
#include "scratch_dir.hpp"

namespace digestor_test {
namespace {

// No argument at all is an error, unlike the empty argument in EmptyPasswordIsHashed.
TEST(DigestorCommandLine, NoArgumentAsksForAPassword) {
  const auto r = Digestor({});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: No password specified!\a\a\n");
}

// One, three and four arguments are all refused, so only a count of two selects template mode. The
// list file does not exist here, yet the message is about the template: the count is checked
// before the file is opened.
TEST(DigestorCommandLine, AtFileNeedsExactlyOneTemplate) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"@list"}, {"@list", "a", "b"}, {"@", "x", "y", "z"}}) {
    const auto r = Digestor(args);
    EXPECT_EQ(r.exitCode, 255) << args.size();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ERROR: No output line format specified!\a\a\n");
  }
}

// Only the first argument decides the mode: in the last case "@file" stands second and is ignored.
// Both spellings give SECRET, as the report shows the upper-cased password.
TEST(DigestorCommandLine, SinglePasswordReportIgnoresFurtherArguments) {
  const std::string expected = Report("SECRET", ReferenceHash("SECRET"));
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"secret"}, {"secret", "more"}, {"Secret", "@file", "template"}}) {
    const auto r = Digestor(args);
    EXPECT_EQ(r.exitCode, 100);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
  }
}

TEST(DigestorCommandLine, EmptyPasswordIsHashed) {
  const auto r = Digestor({""});
  EXPECT_EQ(r.exitCode, 100);
  EXPECT_EQ(r.out, Report("", ReferenceHash("")));
}

// The scratch directory exists and only the file in it is missing. The message is spelled out
// instead of taken from messages.hpp, so a changed text there fails this test.
TEST(DigestorCommandLine, InputFileThatCannotBeOpened) {
  kittest::ScratchDir dir;
  const std::string missing = dir / "missing.lst";
  auto r = Digestor({"@" + missing, "$P1"});
  EXPECT_EQ(r.exitCode, 82);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: Can open the input file \"" + missing + "\"\a\a\n\n");
  // "@" alone names the empty file name.
  r = Digestor({"@", "$P1"});
  EXPECT_EQ(r.exitCode, 82);
  EXPECT_EQ(r.err, "ERROR: Can open the input file \"\"\a\a\n\n");
}

// No line has been read when the failure comes, so RunTemplate's count is 0 and the message says 0
// + 1.
TEST(DigestorCommandLine, ReadErrorOnTheFirstReadIsLineOne) {
  kittest::ScratchDir dir;  // a directory opens for reading, but reading it fails
  const std::string name = dir.path().string();
  const auto r = Digestor({std::string("@").append(name), "$P1"});
  EXPECT_EQ(r.exitCode, 155);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: Read error on line 1 of \"" + name + "\"\a\a\n\n");
}

}  // namespace
}  // namespace digestor_test
