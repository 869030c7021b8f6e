// SPDX-License-Identifier: MIT
// The usage report: exact bytes, exit code 255, and nothing else done.
#include <filesystem>

#include <gtest/gtest.h>

#include "program_runner.hpp"

namespace {

// Builds the whole expected standard error text around the one part that varies. The full stop
// after the reason is added here, so callers pass it without one. The result is compared for
// equality, so a change to even a bell, tab or blank line in twyn's report must be repeated here.
std::string Report(const std::string& reason) {
  return "[]------------------------------------------------------------[]\n"
         "| TWYN.EXE Version 99.238                                      |\n"
         "[]------------------------------------------------------------[]\n"
         "\n"
         "SYNTAX ERROR\n"
         "~~~~~~~~~~~~\n"
         "\a\a\t" +
         reason +
         ".\n"
         "\n"
         "CORRECT SYNTAX\n"
         "~~~~~~~~~~~~~~~\n"
         "\tTWYN[.EXE]  [#][+]OutputFileName  \"CommandLine\"\n"
         "\n"
         "This program executes the command and redirects output to the file while still\n"
         "allowing output to appear on screen.  Other programs can do this however they\n"
         "take their input piped in (much easier), however the return code of the\n"
         "original command is LOST!  Not much chop in make files!  These other programs\n"
         "may do some magic to try and recreate a RC however sometimes the spell fails...\n"
         "\n"
         "Please note that the output file is only created if it will be of non-zero\n"
         "length.  If \"#\" specified then the file is deleted if the errorlevel is zero.\n"
         "If '+' was specifed the file is appended to if it exists.\n"
         "\n";
}

// Two arguments are the accepted count, and the cases lie on both sides of it: none and one give
// the first reason, three and four the second.
TEST(TwynUsage, WrongArgumentCountGivesTheReportAndDoesNothingElse) {
  const std::string tooFew = "Require (1) the name of a file and (2) a command";
  const std::string tooMany = "The command must be quoted. Example: \"Dir *.*\"";
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{}, tooFew},
      {{"log"}, tooFew},
      {{"log", "touch", "made"}, tooMany},
      {{"log", "touch made", "x", "y"}, tooMany},
  };
  for (const auto& c : cases) {
    // The counts 0, 1, 3 and 4 differ, so the size alone tells which case failed.
    SCOPED_TRACE(c.args.size());
    const kittest::ProgramRunner twyn(TWYN_PATH);
    const auto& dir = twyn.dir();
    const auto result = twyn.Run(c.args);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.err, Report(c.reason));
    EXPECT_EQ(result.out, "");
    // The last case holds a complete command, "touch made": had twyn merely ignored the extra
    // arguments, the file "made" would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no file, no command run
  }
}

}  // namespace
