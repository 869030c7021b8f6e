// SPDX-License-Identifier: MIT
// twyn under a file-size limit (ulimit -f): a write of the log past the limit is a failed
// write like any other, and the command gets the SIGXFSZ disposition twyn was started with.
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "program_runner.hpp"
#include "resource_limits.hpp"

namespace {

using kittest::ReadFile;

// The log stops at the limit with the write-failure message, while every byte is still
// shown and the command's code comes back.
TEST(TwynFileSizeLimit, AWritePastTheLimitIsAFailedWriteNotTheEnd) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  kittest::Run run;
  run.beforeExec = kittest::LimitResource(RLIMIT_FSIZE, 4096);
  const auto result = twyn.Run({"log", "head -c 22000 /dev/zero | tr '\\0' x; exit 3"}, run);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(ReadFile(twyn.dir() / "log"), std::string(4096, 'x'));
  const std::string message = "TWYN.EXE: Write to \"log\" seems to have failed.\n";
  std::string shown = result.err;
  int reports = 0;
  for (auto at = shown.find(message); at != std::string::npos; at = shown.find(message)) {
    shown.erase(at, message.size());
    ++reports;
  }
  EXPECT_GE(reports, 1);
  EXPECT_EQ(shown, std::string(22000, 'x'));
}

// A command that writes past the limit itself ends by SIGXFSZ as it would without twyn,
// unless twyn was started with the signal ignored.
TEST(TwynFileSizeLimit, TheCommandGetsTheDispositionTwynStartedWith) {
  const struct {
    void (*disposition)(int);
    const char* log;
  } cases[] = {{SIG_DFL, "inner 153\n"}, {SIG_IGN, "inner 0\n"}};
  for (const auto& c : cases) {
    const kittest::ProgramRunner twyn(TWYN_PATH);
    kittest::Run run;
    run.beforeExec = [&c] { std::signal(SIGXFSZ, c.disposition); };
    const auto result = twyn.Run({"log", "sh -c 'kill -XFSZ $$'; echo \"inner $?\""}, run);
    EXPECT_EQ(result.exitCode, 0) << c.log;
    // The shell may name the signal before that line.
    EXPECT_TRUE(ReadFile(twyn.dir() / "log").ends_with(c.log)) << ReadFile(twyn.dir() / "log");
  }
}

}  // namespace
