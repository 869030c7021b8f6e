// SPDX-License-Identifier: MIT
// Output capture and the pipe reader: what reaches the file and the screen, and the failures
// of the pipe and the output file.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <pty.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_runner.hpp"
#include "traced_writes.hpp"

namespace {

using kittest::FileExists;
using kittest::ReadFile;

// How many times `part` occurs in `text`.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(TwynCapture, EveryByteValueReachesFileAndScreenUnchanged) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  std::string bytes;
  for (int round = 0; round < 2; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  }
  dir.Write("bytes", bytes);
  const auto result = twyn.Run({"log", "cat bytes"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "log"), bytes);
  EXPECT_EQ(result.err, bytes);
  EXPECT_EQ(result.out, "");
}

TEST(TwynCapture, BothStreamsArriveAsOneInWriteOrderAndStdoutStaysUntouched) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  kittest::Run run;
  run.stdoutPath = dir / "stdout";
  const auto result =
      twyn.Run({"log", "printf 1; printf 2 >&2; echo 3; echo 4 >&2; printf 'no newline'"}, run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "log"), "123\n4\nno newline");
  EXPECT_EQ(result.err, "123\n4\nno newline");
  EXPECT_EQ(ReadFile(dir / "stdout"), "");
}

TEST(TwynCapture, WriteModeReplacesAndAppendModeAdds) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  dir.Write("w.log", "earlier\n");
  dir.Write("a.log", "earlier\n");
  EXPECT_EQ(twyn.Run({"w.log", "echo new"}).exitCode, 0);
  EXPECT_EQ(twyn.Run({"+a.log", "echo new"}).exitCode, 0);
  EXPECT_EQ(twyn.Run({"+fresh.log", "echo new"}).exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "w.log"), "new\n");
  EXPECT_EQ(ReadFile(dir / "a.log"), "earlier\nnew\n");
  EXPECT_EQ(ReadFile(dir / "fresh.log"), "new\n");
}

TEST(TwynCapture, OutputFileThatCannotBeOpenedStillShowsTheOutput) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  for (const std::string arg : {"nodir/log", "+nodir/log"}) {
    const auto result = twyn.Run({arg, "echo shown; exit 3"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              "TWYN.EXE: Could not open \"nodir/log\", reason = No such file or directory.\n"
              "shown\n");
    EXPECT_EQ(result.out, "");
  }
}

TEST(TwynCapture, LongMessageIsCutToTheMessageBuffer) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const std::string name = "nodir/" + std::string(200, 'a') + "/" + std::string(200, 'b');
  const std::string message =
      "TWYN.EXE: Could not open \"" + name + "\", reason = No such file or directory.\n";
  const auto result = twyn.Run({name, "echo shown"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, message.substr(0, 299) + "shown\n");
}

// /dev/full takes the open and fails every write.
TEST(TwynCapture, FailedFileWritesAreReportedPerWriteAndBounded) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const std::string failed = "TWYN.EXE: Write to \"/dev/full\" seems to have failed.\n";

  // The log is written through, before the screen copy: the failure shows first.
  auto result = twyn.Run({"/dev/full", "echo small; exit 4"});
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.err, failed + "small\n");

  // Four megabytes in many writes: reported, but neither once per byte nor without bound.
  result = twyn.Run({"/dev/full", "head -c 4000000 /dev/zero; exit 5"});
  EXPECT_EQ(result.exitCode, 5);
  const int reports = Count(result.err, failed);
  EXPECT_GE(reports, 2);
  EXPECT_LE(reports, 11);
  EXPECT_EQ(result.err.size(), 4000000 + failed.size() * static_cast<std::size_t>(reports));
}

// Runs twyn on a pseudo-terminal (so that its tones ring the terminal bell) and returns all
// that the terminal received, or nothing when no pseudo-terminal can be opened (a build root
// without /dev/pts).
std::optional<std::string> RunOnTerminal(const kittest::ScratchDir& dir,
                                         const std::vector<std::string>& args) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(TWYN_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TWYN_PATH, argv.data());
    _exit(127);
  }
  std::string seen;
  char buffer[4096];
  ssize_t got;
  while ((got = read(master, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) seen.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  waitpid(pid, nullptr, 0);
  return seen;
}

TEST(TwynCapture, SeveralFailuresSoundTheAlarmOnce) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  // The file cannot be opened, and with nothing captured it cannot be deleted either.
  const auto terminal = RunOnTerminal(dir, {"nodir/log", "true"});
  if (!terminal) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  const std::string& seen = *terminal;
  EXPECT_EQ(Count(seen, "Could not open"), 1);
  EXPECT_EQ(Count(seen, "Could not delete"), 1);
  EXPECT_EQ(Count(seen, "\a"), 3);  // one alarm: three tones
}

TEST(TwynCapture, ALogThatTheCommandRemovedSoundsTheAlarmWhenItIsToBeDeleted) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto terminal = RunOnTerminal(twyn.dir(), {"#log", "echo hi; rm log"});
  if (!terminal) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  EXPECT_EQ(Count(*terminal, "Could not delete"), 1);
  EXPECT_EQ(Count(*terminal, "\a"), 3);
}

TEST(TwynCapture, NothingIsLostOnALoadedMachine) {
  // Under valgrind the spinning load threads run one at a time and starve the test itself.
  if (kittest::UnderValgrind()) GTEST_SKIP() << "valgrind serialises the load threads";
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const auto& dir = twyn.dir();
  std::string big;
  big.reserve(50u << 20);
  for (unsigned line = 0; big.size() < (50u << 20); ++line) {
    big += "line " + std::to_string(line) + " of the build log, long enough to matter\n";
  }
  dir.Write("big", big);

  // One spinning thread for every processor this test may run on, so that twyn and its
  // command, at a lower priority, are scheduled late and seldom, yet still make progress.
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int processors =
      sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? std::max(1, CPU_COUNT(&cpus)) : 2;
  std::atomic<bool> stop{false};
  std::vector<std::thread> load;
  for (int i = 0; i < processors; ++i) {
    load.emplace_back([&stop] {
      volatile unsigned long spin = 0;
      while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  }
  kittest::Run run;
  run.stderrPath = dir / "screen";
  run.beforeExec = [] { setpriority(PRIO_PROCESS, 0, 10); };  // twyn yields to the load
  const auto result = twyn.Run({"log", "cat big; printf 'the end'"}, run);
  stop.store(true);
  for (auto& t : load) t.join();

  EXPECT_EQ(result.exitCode, 0);
  const std::string expected = big + "the end";
  EXPECT_TRUE(ReadFile(dir / "log") == expected) << "file differs";
  EXPECT_TRUE(ReadFile(dir / "screen") == expected) << "screen copy differs";
}

// A screen that takes the copy only after a second stalls the reader as a loaded machine
// would: the file must still get the end of the output, and the screen all of it.
TEST(TwynCapture, NothingIsLostBehindASlowScreen) {
  const kittest::ProgramRunner shell("/bin/sh");
  const auto& dir = shell.dir();
  std::string data;
  for (int i = 0; data.size() < 160000; ++i) data += std::to_string(i) + "\n";
  dir.Write("data", data);
  const auto result = shell.Run(
      {"-c", std::string("'") + TWYN_PATH +
                 "' log 'cat data; printf end' 2>&1 >/dev/null | (sleep 1; cat >screen)"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(ReadFile(dir / "log") == data + "end") << "file differs";
  EXPECT_TRUE(ReadFile(dir / "screen") == data + "end") << "screen copy differs";
}

// twyn's own messages each leave in one write, and the screen copy of a command that writes
// whole lines goes out in whole lines, so that the lines of build steps that share a log
// never tear.
TEST(TwynCapture, NoWriteEndsInsideALine) {
  if (const std::string why = kittest::WhyNoTrace(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<std::vector<std::string>> cases = {
      {},                                                // the usage report
      {"log", "printf 'one\\ntwo\\n'; echo three >&2"},  // the screen copy
      {"no/such/log", "echo hi"},                        // a log that cannot be opened
      {"#no/such/log", "true"},                          // and cannot be deleted either
  };
  for (const auto& args : cases) {
    const kittest::ProgramRunner twyn(TWYN_PATH);
    const kittest::Traced traced = twyn.RunTraced(args);
    const auto torn = kittest::TornWrites(traced.writes);
    EXPECT_TRUE(torn.empty()) << testing::PrintToString(args) << "\n" << kittest::Shown(torn);
  }
}

// A screen message is formatted into 300 bytes: a longer one is cut to its first 299.
TEST(TwynCapture, AScreenMessageLongerThanItsBufferIsCut) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  const std::string name = "no/" + std::string(400, 'x');
  const auto result = twyn.Run({name, "echo hi"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string message =
      "TWYN.EXE: Could not open \"" + name + "\", reason = No such file or directory.\n";
  EXPECT_EQ(result.err, message.substr(0, 299) + "hi\n");
}

}  // namespace
