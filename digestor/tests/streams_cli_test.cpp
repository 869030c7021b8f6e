// SPDX-License-Identifier: MIT
// DIGESTOR's streams: under a file-size limit, and closed at start while a name for one of
// them is given as the input file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "digestor_reference.hpp"
#include "program_runner.hpp"
#include "resource_limits.hpp"
#include "scratch_dir.hpp"
#include "traced_writes.hpp"

namespace digestor_test {
namespace {

// Under a file-size limit (ulimit -f) a standard output that is a file stops at the limit:
// a write error (74), never death by SIGXFSZ.
TEST(DigestorStreams, AWritePastTheFileSizeLimitEndsWith74) {
  kittest::ScratchDir dir;
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += std::to_string(i) + "\n";
  const std::string list = dir.Write("list", lines);
  kittest::Run run;
  run.beforeExec = kittest::LimitResource(RLIMIT_FSIZE, 4096);
  run.stdoutPath = dir / "out";
  const auto r = Digestor({"@" + list, "[$P1]"}, std::nullopt, run);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 74);
  EXPECT_EQ(r.err, "ERROR: Cannot write standard output: File too large\a\a\n");
  EXPECT_EQ(kittest::ReadFile(dir / "out").size(), 4096u);
}

// The input arrives whole and in order however much of its size the file system tells: a
// regular file larger than the largest read block, a pipe, whose size is unknown, and a file
// of /proc, which shows a size of 0 and is read into a block that grows. The bytes are those
// of the two variables of a process's environment: data lines, a comment line longer than
// the first block across the NUL between the two, and a last line ended by a NUL.
TEST(DigestorStreams, TheInputIsReadWholeHoweverItsSizeIsKnown) {
  std::string lines;
  std::string expected = "[A=|]\n";
  for (int i = 0; i < 3000; ++i) {
    lines += "u" + std::to_string(i) + " p" + std::to_string(i) + "\n";
    expected += "[u" + std::to_string(i) + "|p" + std::to_string(i) + "]\n";
  }
  expected += expected.substr(6) + "[end|]\n";
  const std::string comment(3000, 'c');
  const std::string first = "\n" + lines + ";" + comment;
  const std::string second = comment + "\n" + lines + "end";
  const std::string input =
      "A=" + first + std::string(1, '\0') + "B=" + second + std::string(1, '\0');
  kittest::ScratchDir dir;

  auto r = Digestor({"@" + dir.Write("list", input), "[$P1|$P2]"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out == expected) << "a regular file";
  EXPECT_EQ(r.err, "");

  kittest::Run pipe;
  pipe.input = input;
  r = Digestor({"@/dev/stdin", "[$P1|$P2]"}, std::nullopt, pipe);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out == expected) << "a pipe";
  EXPECT_EQ(r.err, "");

  // digestor with an environment of these two variables alone, reading it back.
  kittest::Run proc;
  proc.args = {"-i",          "A=" + first,          "B=" + second,
               DIGESTOR_PATH, "@/proc/self/environ", "[$P1|$P2]"};
  r = kittest::RunProgram("/usr/bin/env", proc);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out == expected) << "a file of /proc";
  EXPECT_EQ(r.err, "");
}

// A standard descriptor closed at start cannot be opened by any name for it: the input file
// cannot be opened (82), never read as an empty file.
TEST(DigestorStreams, ANameForAClosedStandardDescriptorIsNoInputFile) {
  kittest::ScratchDir dir;
  const std::string link = dir / "link";
  ASSERT_EQ(symlink("/dev/stdin", link.c_str()), 0);
  const struct {
    int closed;
    std::string name;
  } cases[] = {
      {0, "/dev/stdin"}, {0, "/dev/fd/0"},   {0, "/proc/self/fd/0"}, {0, "/proc/thread-self/fd/0"},
      {0, link},         {1, "/dev/stdout"}, {1, "/proc/self/fd/1"}, {2, "/dev/stderr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.closed == 2 && kittest::UnderValgrind()) continue;  // valgrind needs standard error
    kittest::Run run;
    run.beforeExec = [fd = c.closed] { close(fd); };
    const auto r = Digestor({"@" + c.name, "[$P1]"}, std::nullopt, run);
    EXPECT_EQ(r.exitCode, 82);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              c.closed == 2 ? "" : "ERROR: Can open the input file \"" + c.name + "\"\a\a\n\n");
  }
}

// The same through the process's own number, which only the process knows: a shell that
// becomes digestor names it.
TEST(DigestorStreams, TheProcessNumberNameForAClosedStandardInputIsNoInputFile) {
  kittest::Run run;
  run.args = {"-c", "exec \"$DIGESTOR\" \"@/proc/$$/fd/0\" '[$P1]'"};
  run.env = {{"DIGESTOR", DIGESTOR_PATH}};
  run.beforeExec = [] { close(0); };
  const auto r = kittest::RunProgram("/bin/sh", run);
  EXPECT_EQ(r.exitCode, 82);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("ERROR: Can open the input file \"/proc/")) << r.err;
  EXPECT_TRUE(r.err.ends_with("/fd/0\"\a\a\n\n")) << r.err;
}

// Each line leaves whole: buffered output goes in blocks that end at a line end, into a pipe
// blocks of at most PIPE_BUF bytes, which a pipe never mixes with another writer's, so that
// the lines of build steps that share a log never tear.
TEST(DigestorStreams, NoWriteEndsInsideALine) {
  if (const std::string why = kittest::WhyNoTrace(); !why.empty()) GTEST_SKIP() << why;
  const kittest::ProgramRunner digestor(DIGESTOR_PATH, {{TEST_VARIANT_NAME, std::nullopt}});
  std::string lines;
  for (int i = 0; i < 8000; ++i) {
    lines += "user" + std::to_string(i) + " p" + std::string(static_cast<std::size_t>(i % 7), 'w') +
             "\n";
  }
  const std::string list = "@" + digestor.dir().Write("list", lines);
  const std::string tooLong =
      "@" + digestor.dir().Write("long", "a\n" + std::string(200, 'f') + "\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool toFile;
  };
  const Case cases[] = {
      {"the password report", {"secret"}, false},
      {"template lines into a pipe", {list, "[$P1|$P2]"}, false},
      {"template lines into a file", {list, "[$P1|$P2]"}, true},
      {"no password", {}, false},
      {"a field too long", {tooLong, "[$P1]"}, false},
  };
  for (const Case& c : cases) {
    kittest::Run run;
    if (c.toFile) run.stdoutPath = digestor.dir() / "out";
    const kittest::Traced traced = digestor.RunTraced(c.args, run);
    EXPECT_NE(traced.result.exitCode, -1) << c.name;
    const auto torn = kittest::TornWrites(traced.writes);
    EXPECT_TRUE(torn.empty()) << c.name << "\n" << kittest::Shown(torn);
    std::string out;
    for (const kittest::TracedWrite& write : traced.writes) {
      if (write.fd != 1) continue;
      out += write.bytes;
      if (!c.toFile) {
        EXPECT_LE(write.bytes.size(), 4096u) << c.name;
      }
    }
    EXPECT_TRUE(out == (c.toFile ? kittest::ReadFile(digestor.dir() / "out") : traced.result.out))
        << c.name;
  }
}

}  // namespace
}  // namespace digestor_test
