// SPDX-License-Identifier: MIT
// Command run, completion and the deletion rules.
#include <csignal>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "program_runner.hpp"

namespace {

using kittest::FileExists;
using kittest::ReadFile;

// Also from a parent that had twyn started with SIGCHLD ignored, as some daemons do: the
// shell is still waited for, and so are the processes the command itself starts.
TEST(TwynCompletion, ExitCodeIsTheCommands) {
  const struct {
    const char* command;
    int exitCode;
    const char* log;  // nullptr: none remains
  } cases[] = {
      {"echo out; exit 0", 0, "out\n"},
      {"echo out; exit 3", 3, "out\n"},
      {"exit 3", 3, nullptr},  // nothing captured
      {"echo out; exit 255", 255, "out\n"},
      {"echo before; kill -KILL $$", 99, "before\n"},  // the shell ended by a signal
      {"(exit 7) & wait $!; echo \"child $?\"; exit 4", 4, "child 7\n"},
  };
  for (const bool childIgnored : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.command) + (childIgnored ? ", SIGCHLD ignored" : ""));
      const kittest::ProgramRunner twyn(TWYN_PATH);
      kittest::Run run;
      if (childIgnored) run.beforeExec = [] { std::signal(SIGCHLD, SIG_IGN); };
      const auto result = twyn.Run({"log", c.command}, run);
      EXPECT_EQ(result.exitCode, c.exitCode);
      EXPECT_EQ(result.signal, 0);
      EXPECT_EQ(result.err, c.log ? c.log : "");
      if (c.log) {
        EXPECT_EQ(ReadFile(twyn.dir() / "log"), c.log);
      } else {
        EXPECT_FALSE(FileExists(twyn.dir() / "log"));
      }
    }
  }
}

TEST(TwynCompletion, DeletionRules) {
  const std::string earlier = "earlier\n";
  const struct {
    const char* name;
    const char* arg;
    const char* file;                   // the file that the run writes
    std::optional<std::string> before;  // its content before the run
    const char* command;
    std::optional<std::string> after;  // nullopt: no file remains
  } cases[] = {
      {"write mode, nothing written", "log", "log", std::nullopt, "exit 0", std::nullopt},
      {"write mode, nothing written, file was there", "log", "log", earlier, "exit 2",
       std::nullopt},
      {"append mode, nothing written, file was there", "+log", "log", earlier, "exit 0", earlier},
      {"append mode, nothing written, no file before", "+log", "log", std::nullopt, "exit 0",
       std::nullopt},
      {"# with return code 0", "#log", "log", std::nullopt, "echo out", std::nullopt},
      {"# with return code 3", "#log", "log", std::nullopt, "echo out; exit 3", "out\n"},
      {"#+ on an existing file, return code 0", "#+log", "log", earlier, "echo out", earlier},
      {"#+ on an existing file, return code 1", "#+log", "log", earlier, "echo out; exit 1",
       earlier + "out\n"},
      {"#+ with no file before, return code 0", "#+log", "log", std::nullopt, "echo out",
       std::nullopt},
      {"+ on an existing file, return code 0", "+log", "log", earlier, "echo out",
       earlier + "out\n"},
      {"+#log appends to #log and keeps it", "+#log", "#log", earlier, "echo out",
       earlier + "out\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const kittest::ProgramRunner twyn(TWYN_PATH);
    const auto& dir = twyn.dir();
    if (c.before) dir.Write(c.file, *c.before);
    const auto result = twyn.Run({c.arg, c.command});
    EXPECT_EQ(result.err.find("TWYN.EXE"), std::string::npos) << result.err;
    if (c.after) {
      EXPECT_EQ(ReadFile(dir / c.file), *c.after);
    } else {
      EXPECT_FALSE(FileExists(dir / c.file));
    }
  }
}

// The command takes away the log, or puts something else in its place, before the rules
// call for deleting it: a log that is gone is a deletion that failed, reported with the
// alarm; anything that now stands at the name stays, and nothing is said.
TEST(TwynCompletion, ALogTakenAwayByTheCommandIsReportedWhenItIsToBeDeleted) {
  const std::string gone =
      "TWYN.EXE: Could not delete \"log\", reason = No such file or directory.\n";
  const struct {
    const char* name;
    const char* arg;
    bool existed;  // "earlier\n" stood at the name before the run
    const char* command;
    int exitCode;
    std::string err;
    mode_t left;  // what stands at the name afterwards, 0 for nothing
  } cases[] = {
      {"# and 0, removed", "#log", false, "echo hi; rm log", 0, "hi\n" + gone, 0},
      {"nothing captured, removed", "log", true, "rm log; exit 3", 3, gone, 0},
      {"#+ on its own new file, removed", "#+log", false, "echo hi; rm log", 0, "hi\n" + gone, 0},
      {"+ on its own new file, nothing captured, removed", "+log", false, "rm log", 0, gone, 0},
      {"#+ on an old file, removed: only cut back", "#+log", true, "echo hi; rm log", 0, "hi\n", 0},
      {"# and 3, removed: not to be deleted", "#log", false, "echo hi; rm log; exit 3", 3, "hi\n",
       0},
      {"replaced by a directory", "#log", false, "echo hi; rm log; mkdir log", 0, "hi\n", S_IFDIR},
      {"replaced by a symbolic link", "log", false, "rm log; ln -s elsewhere log", 0, "", S_IFLNK},
      {"replaced by a FIFO", "#+log", false, "echo hi; rm log; mkfifo log", 0, "hi\n", S_IFIFO},
      {"replaced by another file", "log", false, "rm log; : >log", 0, "", S_IFREG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const kittest::ProgramRunner twyn(TWYN_PATH);
    if (c.existed) twyn.dir().Write("log", "earlier\n");
    const auto result = twyn.Run({c.arg, c.command});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    struct stat status {};
    const std::string at = twyn.dir() / "log";
    EXPECT_EQ(lstat(at.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0, c.left);
  }
}

TEST(TwynCompletion, EndsNoSoonerThanAnIdlePeriodAfterAQuickCommand) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  // valgrind alone takes a second or more to start twyn and the shell.
  const double bound = kittest::UnderValgrind() ? 10.0 : 1.5;
  for (const char* command : {"true", "echo out"}) {
    const auto result = twyn.Run({"log", command});
    EXPECT_GE(result.seconds, 0.25) << command;
    EXPECT_LT(result.seconds, bound) << command;
  }
}

TEST(TwynCompletion, BackgroundProcessHoldingThePipeNeitherHangsNorLosesOutput) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  // Under valgrind twyn starts slowly: every time is stretched alike, so that twyn must still
  // end well before the background process does.
  const int stretch = kittest::UnderValgrind() ? 4 : 1;
  // One that stays quiet for long, one that keeps writing: twyn ends either way, with
  // everything the command itself wrote, and the background writer meets a closed pipe.
  const std::string quiet = "(sleep " + std::to_string(5 * stretch) + "; echo late) &";
  const std::string writing = "(i=0; while [ $i -lt " + std::to_string(200 * stretch) +
                              " ]; do echo tick; sleep 0.05; i=$((i+1)); done) &";
  for (const std::string& background : {quiet, writing}) {
    SCOPED_TRACE(background);
    const auto result = twyn.Run({"log", background + " head -c 300000 /dev/zero; exit 6"});
    EXPECT_EQ(result.exitCode, 6);
    EXPECT_LT(result.seconds, 3.0 * stretch);
    const std::string file = ReadFile(dir / "log");
    ASSERT_GE(file.size(), 300000u);
    EXPECT_EQ(file.find_first_not_of(std::string(1, '\0') + "tick\n"), std::string::npos);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\0'), 300000);
  }
}

TEST(TwynCompletion, InterruptEndsTheCommandButNotTwyn) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  // The command interrupts twyn, which ignores it while the command runs, then itself, which
  // gets the default action back.
  const auto result = twyn.Run({"log",
                                "kill -INT $PPID; kill -QUIT $PPID; echo before; kill -INT $$; "
                                "echo after"});
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 99);
  EXPECT_EQ(ReadFile(dir / "log"), "before\n");
}

TEST(TwynCompletion, CommandGetsTheDefaultBrokenPipeAction) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  // With SIGPIPE ignored, yes would go on to complain about its broken pipe.
  const auto result = twyn.Run({"log", "yes | head -n 2"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "log"), "y\ny\n");
}

}  // namespace
