// SPDX-License-Identifier: MIT
// twyn started with standard descriptors closed, or with few descriptors left to open.
#include <cerrno>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tool.hpp"

namespace {

using kittest::FileExists;
using kittest::ReadFile;

// With its standard output or error closed, twyn still captures everything in order: only
// the screen copy (and twyn's own messages) go nowhere, and the log never lands on 0 to 2.
TEST(TwynStandardDescriptors, ClosedOnesNeitherLoseNorMisplaceTheLog) {
  const struct {
    const char* name;
    bool closeIn, closeOut, closeErr;
    const char* screen;  // what reaches twyn's standard error
  } cases[] = {
      {"stderr closed", false, false, true, ""},
      {"stdout closed", false, true, false, "out\nerr\n"},
      {"stdout and stderr closed", false, true, true, ""},
      {"all three closed", true, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.closeErr && kittest::UnderValgrind()) continue;  // valgrind cannot start without it
    const kittest::Tool twyn(TWYN_PATH);
    kittest::Run run;
    run.beforeExec = [&c] {
      if (c.closeIn) close(STDIN_FILENO);
      if (c.closeOut) close(STDOUT_FILENO);
      if (c.closeErr) close(STDERR_FILENO);
    };
    const auto result = twyn.Run({"log", "echo out; echo err >&2; exit 2"}, run);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(ReadFile(twyn.dir() / "log"), "out\nerr\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.screen);
  }
}

// A closed standard input stays one that fails to read: the command never reads the log.
TEST(TwynStandardDescriptors, AClosedStandardInputIsNotTheLog) {
  const kittest::Tool twyn(TWYN_PATH);
  kittest::Run run;
  run.beforeExec = [] { close(STDIN_FILENO); };
  const auto result = twyn.Run({"log", "echo first; read line; echo \"read $?\""}, run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(twyn.dir() / "log"), "first\nread 1\n");
}

// Under a low descriptor limit capture set-up fails at the step that really runs out, in
// order: the pipe (limit 4: handles 0 to 2 and one more), the duplicate of handle 1 (5), the
// duplicate of handle 2 (6). The command still runs, uncaptured.
TEST(TwynStandardDescriptors, ADescriptorLimitIsReportedAtTheStepThatRunsOut) {
  // valgrind itself needs more handles than the limit leaves.
  if (kittest::UnderValgrind()) GTEST_SKIP() << "the handle limit leaves valgrind none";
  const std::string tooMany = "Too many open files";
  const struct {
    rlim_t limit;
    std::string message;
  } cases[] = {
      {4, "TWYN.EXE: DosCreatePipe() failed, OS/2 Rc = " + std::to_string(EMFILE) + ".\n"},
      {5, "TWYN.EXE: Can't duplicate handle for STDOUT, reason = " + tooMany + ".\n"},
      {6, "TWYN.EXE: Can't duplicate handle for STDERR, reason = " + tooMany + ".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    const kittest::Tool twyn(TWYN_PATH);
    kittest::Run run;
    run.beforeExec = [&c] {
      for (int fd = 3; fd < 1024; ++fd) close(fd);  // whatever the test runner left open
      const rlimit limit{c.limit, c.limit};
      setrlimit(RLIMIT_NOFILE, &limit);
    };
    const auto result = twyn.Run({"log", "echo straight; exit 3"}, run);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "straight\n");
    EXPECT_EQ(result.err,
              c.message + "TWYN.EXE: Can't capture stdout & stderr.\n"
                          "TWYN.EXE: Could not delete \"log\", reason = No such file or "
                          "directory.\n");
    EXPECT_FALSE(FileExists(twyn.dir() / "log"));
  }
}

}  // namespace
