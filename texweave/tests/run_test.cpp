// SPDX-License-Identifier: MIT
// Whole runs of texweave in one process, as the fuzz target makes them.
#include "run.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "exit_codes.hpp"
#include "scratch_dir.hpp"

namespace texweave {
namespace {

// Runs texweave ch in out in `dir` with standard output on `stdoutPath` and standard error
// thrown away; returns the exit code.
int RunWithStdout(const kittest::ScratchDir& dir, const char* stdoutPath) {
  const std::string ch = dir / "ch";
  const std::string in = dir / "in";
  const std::string out = dir / "out";
  char* argv[] = {const_cast<char*>("texweave"), const_cast<char*>(ch.c_str()),
                  const_cast<char*>(in.c_str()), const_cast<char*>(out.c_str()), nullptr};
  const int savedOut = dup(1);
  const int savedErr = dup(2);
  const int newOut = open(stdoutPath, O_WRONLY);
  const int newErr = open("/dev/null", O_WRONLY);
  dup2(newOut, 1);
  dup2(newErr, 2);
  const int code = Run(4, argv, OpenInFileSystem);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  for (const int fd : {savedOut, savedErr, newOut, newErr}) close(fd);
  return code;
}

TEST(Run, AFailedWriteToStandardOutputCountsForItsOwnRunOnly) {
  kittest::ScratchDir dir;
  dir.Write("ch", "$DefineTextChange /a/ /b/\n");
  dir.Write("in", "$DefineTextChange /x/ /y/\nax\n");  // a note on standard output
  EXPECT_EQ(RunWithStdout(dir, "/dev/full"), kExitInOutError);
  EXPECT_EQ(RunWithStdout(dir, "/dev/null"), kExitSuccess);
  EXPECT_EQ(RunWithStdout(dir, "/dev/full"), kExitInOutError);
}

}  // namespace
}  // namespace texweave
