// SPDX-License-Identifier: MIT
// Signals sent to twyn itself while the command runs: SIGTERM and SIGHUP are passed on to the
// shell and twyn finishes as usual; after SIGKILL the log holds at least all that was shown.
#include <string>

#include <gtest/gtest.h>

#include "program_runner.hpp"

namespace {

using kittest::ReadFile;

// A shell that starts twyn ("$TWYN") in the background as $t, with its screen copy in the
// file "screen", and waits until the log shows that the command has begun.
kittest::Result RunScript(const kittest::ProgramRunner& shell, const std::string& twynArgs,
                          const std::string& then) {
  return shell.Run({"-c", "\"$TWYN\" " + twynArgs +
                              " 2>screen & t=$!\n"
                              "while ! [ -s log ]; do sleep 0.01; done\n" +
                              then});
}

TEST(TwynSignals, TermAndHupArePassedOnAndTwynFinishesAsUsual) {
  for (const char* signal : {"TERM", "HUP"}) {
    SCOPED_TRACE(signal);
    const kittest::ProgramRunner shell("/bin/sh", {{"TWYN", TWYN_PATH}});
    // The shell becomes the sleep, so that the signal passed on ends the command itself.
    const auto result = RunScript(shell, "log 'echo before; exec sleep 30'",
                                  std::string("kill -") + signal + " $t; wait $t; echo $?");
    EXPECT_EQ(result.out, "99\n");  // the command's end by a signal, not twyn's own
    EXPECT_EQ(ReadFile(shell.dir() / "log"), "before\n");
    EXPECT_EQ(ReadFile(shell.dir() / "screen"), "before\n");
    EXPECT_LT(result.seconds, 10.0);
  }
}

TEST(TwynSignals, ACommandThatCatchesTermEndsInItsOwnWayAndTwynKeepsItsCode) {
  const kittest::ProgramRunner shell("/bin/sh", {{"TWYN", TWYN_PATH}});
  const auto result = RunScript(shell,
                                "'#log' 'trap \"echo cleaned up; exit 5\" TERM; echo before; "
                                "i=0; while [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done'",
                                "kill -TERM $t; wait $t; echo $?");
  EXPECT_EQ(result.out, "5\n");
  EXPECT_EQ(ReadFile(shell.dir() / "log"), "before\ncleaned up\n");  // kept: it failed
}

TEST(TwynSignals, AfterSigkillTheLogHoldsEverythingThatWasShown) {
  const kittest::ProgramRunner shell("/bin/sh", {{"TWYN", TWYN_PATH}});
  // Much output, then the command waits; twyn is killed once the screen shows the last line.
  const auto result =
      RunScript(shell,
                "log 'echo $$ >shell; i=0; while [ $i -lt 2000 ]; do echo line $i; i=$((i+1)); "
                "done; printf \"no newline\"; exec sleep 30'",
                "while ! grep -q 'no newline' screen; do sleep 0.01; done\n"
                "kill -KILL $t; wait $t; echo $?; kill $(cat shell)");
  EXPECT_EQ(result.out, "137\n");
  const std::string screen = ReadFile(shell.dir() / "screen");
  const std::string log = ReadFile(shell.dir() / "log");
  ASSERT_GT(screen.size(), 2000u * 7);
  EXPECT_EQ(log.substr(0, screen.size()), screen);
}

}  // namespace
