// SPDX-License-Identifier: MIT
// Failures of twyn's own machinery, forced from outside with the preloaded fault library:
// each gives its messages, the command still runs uncaptured, and the exit code stays the
// command's.
#include <string>

#include <gtest/gtest.h>

#include "program_runner.hpp"

namespace {

using kittest::FileExists;

struct FaultCase {
  const char* variable;
  const char* value;
  const char* messages;  // before the deletion message
};

const char kDeleteMessage[] =
    "TWYN.EXE: Could not delete \"log\", reason = No such file or directory.\n";

TEST(TwynFaults, CaptureOrReaderFailuresLeaveTheCommandRunningUncaptured) {
  if (!kittest::PreloadWorks()) GTEST_SKIP() << "the fault library cannot be preloaded here";
  const FaultCase cases[] = {
      {"KITTEST_FAIL_THREAD", "1",
       "TWYN.EXE: Can't create thread to read pipe, Reason = Resource temporarily unavailable\n"},
      {"KITTEST_FAIL_DUP_OF", "1",
       "TWYN.EXE: Can't duplicate handle for STDOUT, reason = Too many open files.\n"
       "TWYN.EXE: Can't capture stdout & stderr.\n"},
      {"KITTEST_FAIL_DUP_OF", "2",
       "TWYN.EXE: Can't duplicate handle for STDERR, reason = Too many open files.\n"
       "TWYN.EXE: Can't capture stdout & stderr.\n"},
      {"KITTEST_FAIL_DUP2_TO", "1",
       "TWYN.EXE: Can't reassign STDOUT, reason = Bad file descriptor.\n"
       "TWYN.EXE: Can't capture stdout & stderr.\n"},
      {"KITTEST_FAIL_DUP2_TO", "2",
       "TWYN.EXE: Can't reassign STDERR, reason = Bad file descriptor.\n"
       "TWYN.EXE: Can't capture stdout & stderr.\n"},
  };
  // In either mode a run whose capture failed opened no log, even where the failure came
  // after the log was opened for the reader.
  for (const char* arg : {"log", "+log"}) {
    for (const FaultCase& c : cases) {
      const kittest::ProgramRunner twyn(TWYN_PATH);
      const auto& dir = twyn.dir();
      kittest::Run run;
      run.env = {{"LD_PRELOAD", KITTEST_FAULTS}, {c.variable, c.value}};
      // The command writes to both streams; uncaptured, each goes straight to its own.
      const auto result = twyn.Run({arg, "echo out; echo err >&2; exit 3"}, run);
      SCOPED_TRACE(std::string(arg) + ", " + c.variable + "=" + c.value);
      EXPECT_EQ(result.exitCode, 3);
      EXPECT_EQ(result.out, "out\n");
      EXPECT_EQ(result.err, c.messages + std::string("err\n") + kDeleteMessage);
      EXPECT_FALSE(FileExists(dir / "log"));
    }
  }
}

// An old file of that name: deleted in write mode, as nothing was captured; kept as it was
// in append mode.
TEST(TwynFaults, AFailedCaptureDeletesAnOldFileOfThatNameInWriteModeOnly) {
  if (!kittest::PreloadWorks()) GTEST_SKIP() << "the fault library cannot be preloaded here";
  const char earlier[] = "from an earlier run\n";
  for (const char* arg : {"log", "+log"}) {
    for (const char* fault : {"KITTEST_FAIL_THREAD", "KITTEST_FAIL_DUP2_TO"}) {
      SCOPED_TRACE(std::string(arg) + ", " + fault);
      const kittest::ProgramRunner twyn(TWYN_PATH);
      const auto& dir = twyn.dir();
      dir.Write("log", earlier);
      kittest::Run run;
      run.env = {{"LD_PRELOAD", KITTEST_FAULTS}, {fault, "1"}};
      const auto result = twyn.Run({arg, "echo out"}, run);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.out, "out\n");
      if (arg[0] == '+') {
        EXPECT_EQ(kittest::ReadFile(dir / "log"), earlier);
      } else {
        EXPECT_FALSE(FileExists(dir / "log"));
      }
    }
  }
}

// A write run empties an old log as it opens it: one that cannot be emptied is not opened.
// The message says why, the output still shows, the file keeps what it held and the exit
// code stays the command's.
TEST(TwynFaults, AnOldLogThatCannotBeEmptiedIsNotOpened) {
  if (!kittest::PreloadWorks()) GTEST_SKIP() << "the fault library cannot be preloaded here";
  const char earlier[] = "from an earlier run, longer than this run's output\n";
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  dir.Write("log", earlier);
  kittest::Run run;
  run.env = {{"LD_PRELOAD", KITTEST_FAULTS}, {"KITTEST_FAIL_TRUNCATE", "1"}};
  const auto result = twyn.Run({"log", "echo out; exit 3"}, run);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "TWYN.EXE: Could not open \"log\", reason = Input/output error.\nout\n");
  EXPECT_EQ(kittest::ReadFile(dir / "log"), earlier);
}

}  // namespace
