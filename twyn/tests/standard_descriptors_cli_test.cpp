// SPDX-License-Identifier: MIT
// twyn started with standard descriptors closed, or with few descriptors left to open.
#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "program_runner.hpp"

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
    const kittest::ProgramRunner twyn(TWYN_PATH);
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
  const kittest::ProgramRunner twyn(TWYN_PATH);
  kittest::Run run;
  run.beforeExec = [] { close(STDIN_FILENO); };
  const auto result = twyn.Run({"log", "echo first; read line; echo \"read $?\""}, run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(twyn.dir() / "log"), "first\nread 1\n");
}

// A command line that tells which of the shell's descriptors 0 to 2 are open by its exit
// code: 10, plus 1, 2 and 4 for 0, 1 and 2 open. (It opens nothing: under the descriptor
// limit below a redirection would fail.)
const char kTellOpenOnes[] =
    "s=10; for n in 0 1 2; do [ -e /proc/$$/fd/$n ] && s=$((s + (1 << n))); done; exit $s";

// The exit code of kTellOpenOnes with the descriptors in `open` open.
int OpenOnesCode(std::initializer_list<int> open) {
  int code = 10;
  for (int fd : open) code += 1 << fd;
  return code;
}

// In the child before exec: closes `closed`; for `limited`, also leaves room for handles 0
// to 2 and one more, so that the capture pipe cannot be made.
kittest::Run Closing(std::vector<int> closed, bool limited = false) {
  kittest::Run run;
  run.beforeExec = [closed, limited] {
    for (int fd : closed) close(fd);
    if (!limited) return;
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    const rlimit limit{4, 4};
    setrlimit(RLIMIT_NOFILE, &limit);
  };
  return run;
}

// What twyn put in a closed slot is twyn's own: the command finds the descriptor closed, as
// under /bin/sh alone. Handles 1 and 2 are the capture pipe while capture is in force, and
// otherwise what twyn was given: also when the reader could not start and twyn put its
// copies of a closed one back.
TEST(TwynStandardDescriptors, ClosedOnesStayClosedForTheCommand) {
  enum class Capture { kInForce, kNoPipe, kNoReader };
  const struct {
    std::vector<int> closed;
    Capture capture;
    int code;
  } cases[] = {
      {{0}, Capture::kInForce, OpenOnesCode({1, 2})},
      {{1}, Capture::kInForce, OpenOnesCode({0, 1, 2})},
      {{0, 1, 2}, Capture::kInForce, OpenOnesCode({1, 2})},
      {{0}, Capture::kNoPipe, OpenOnesCode({1, 2})},
      {{1, 2}, Capture::kNoPipe, OpenOnesCode({0})},
      {{1}, Capture::kNoReader, OpenOnesCode({0, 2})},
      {{2}, Capture::kNoReader, OpenOnesCode({0, 1})},
      {{0, 1, 2}, Capture::kNoReader, OpenOnesCode({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.closed) + " capture " +
                 std::to_string(static_cast<int>(c.capture)));
    if (c.capture == Capture::kNoReader && !kittest::PreloadWorks()) continue;
    // valgrind needs its standard error and more descriptors than the limit leaves.
    const bool closesErr = std::find(c.closed.begin(), c.closed.end(), 2) != c.closed.end();
    if ((closesErr || c.capture == Capture::kNoPipe) && kittest::UnderValgrind()) continue;
    const kittest::ProgramRunner twyn(TWYN_PATH);
    kittest::Run run = Closing(c.closed, c.capture == Capture::kNoPipe);
    if (c.capture == Capture::kNoReader) {
      run.env = {{"LD_PRELOAD", KITTEST_FAULTS}, {"KITTEST_FAIL_THREAD", "1"}};
    }
    EXPECT_EQ(twyn.Run({"log", kTellOpenOnes}, run).exitCode, c.code);
    if (c.capture == Capture::kInForce) continue;
    const kittest::ProgramRunner shell("/bin/sh");  // the same without twyn
    EXPECT_EQ(shell.Run({"-c", kTellOpenOnes}, Closing(c.closed, true)).exitCode, c.code);
  }
}

// A name for one of twyn's closed standard descriptors cannot be opened as the log: it
// reaches the filler, not a file, and never the capture pipe. The command's output is still
// shown where standard error is open.
TEST(TwynStandardDescriptors, ANameForAClosedStandardDescriptorIsNoLog) {
  const struct {
    int closed;
    const char* name;
  } cases[] = {
      {0, "/dev/stdin"}, {0, "/proc/self/fd/0"}, {0, "link0"},       {1, "/dev/stdout"},
      {1, "/dev/fd/1"},  {1, "link1"},           {2, "/dev/stderr"}, {2, "/proc/self/fd/2"},
  };
  for (const auto& c : cases) {
    const std::string name = c.name;
    SCOPED_TRACE(name);
    if (c.closed == 2 && kittest::UnderValgrind()) continue;  // valgrind needs its stderr
    const kittest::ProgramRunner twyn(TWYN_PATH);
    ASSERT_EQ(symlink("/dev/fd/0", (twyn.dir() / "link0").c_str()), 0);
    ASSERT_EQ(symlink("/dev/fd/1", (twyn.dir() / "link1").c_str()), 0);
    const auto result = twyn.Run({name, "echo hi; exit 4"}, Closing({c.closed}));
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.closed == 2 ? ""
                                        : "TWYN.EXE: Could not open \"" + name +
                                              "\", reason = No such device or address.\nhi\n");
  }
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
    const kittest::ProgramRunner twyn(TWYN_PATH);
    kittest::Run run;
    run.beforeExec = [&c] {
      for (int fd = 3; fd < 1024; ++fd) close(fd);  // whatever the test runner left open
      const rlimit limit{c.limit, c.limit};
      setrlimit(RLIMIT_NOFILE, &limit);
    };
    const auto result = twyn.Run({"log", "echo straight; exit 3"}, run);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "straight\n");
    EXPECT_EQ(result.err, c.message +
                              "TWYN.EXE: Can't capture stdout & stderr.\n"
                              "TWYN.EXE: Could not delete \"log\", reason = No such file or "
                              "directory.\n");
    EXPECT_FALSE(FileExists(twyn.dir() / "log"));
  }
}

}  // namespace
