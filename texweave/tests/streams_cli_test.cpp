// SPDX-License-Identifier: MIT
// texweave's own streams: a standard output that fails (a closed pipe, a full device, a
// descriptor closed at start) and standard descriptors closed at start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "closed_stdout.hpp"
#include "texweave_run.hpp"

namespace texweave_test {
namespace {

// An in-line definition early on (a note on standard output), a line it changes, and the
// CHANGES list at the end: standard output is written at the start and at the end.
const std::string kChanges = "$DefineTextChange /a/ /b/\n";
const std::string kInput = "a\n$DefineTextChange /x/ /y/\nax\n";
const std::string kFile = "b\nby\n";
const std::string kNote = "in(2): Will translate \"x\" to \"y\"\n";
const std::string kList = "CHANGES\n~~~~~~~\n\t   2 x \"a\"\n\t   1 x \"x\"\n\n";
const std::string kStdoutError = "ERROR: Write error on standard output\a\a\n\n";

TEST(StandardOutput, AFailedWriteEndsWith248AfterTheOutputFileIsFinished) {
  struct Case {
    const char* name;
    kittest::Run run;
  };
  kittest::Run closedPipe;
  closedPipe.beforeExec = kittest::CloseStdoutPipe;  // SIGPIPE at its default
  kittest::Run full;
  full.stdoutPath = "/dev/full";
  kittest::Run closedAtStart;
  closedAtStart.beforeExec = [] { close(1); };
  const Case cases[] = {
      {"closed pipe", closedPipe}, {"/dev/full", full}, {"closed at start", closedAtStart}};
  for (const Case& c : cases) {
    Texweave tw;
    tw.dir().Write("ch", kChanges);
    tw.dir().Write("in", kInput);
    const Outcome o = tw.RunWith({"ch", "in", "out"}, c.run);
    EXPECT_EQ(o.signal, 0) << c.name;
    EXPECT_EQ(o.code, 248) << c.name;
    EXPECT_EQ(o.err, Totals("3", "2", "3") + kStdoutError) << c.name;
    EXPECT_EQ(o.file, kFile) << c.name;
  }
}

// Under a file-size limit (ulimit -f) a write past it fails like any other, on the output
// file and on a standard output that is a file: 248, never death by SIGXFSZ.
TEST(StandardOutput, AWritePastTheFileSizeLimitEndsWith248) {
  const std::string line = "a line with an a in it\n";  // 23 bytes, and twice that traced
  const struct {
    const char* name;
    int lines;
    bool traced;
    std::string err;
    std::size_t fileSize;
  } cases[] = {
      {"output file", 1000, false, "ERROR: Write error on the output file \"out\"\a\a\n\n", 4096},
      {"standard output", 100, true, Totals("300", "100", "100") + kStdoutError, 100 * line.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Texweave tw;
    tw.dir().Write("ch", kChanges);
    std::string input;
    for (int i = 0; i < c.lines; ++i) input += line;
    tw.dir().Write("in", input);
    kittest::Run run;
    run.beforeExec = kittest::LimitResource(RLIMIT_FSIZE, 4096);
    run.stdoutPath = tw.dir() / "screen";
    if (c.traced) run.env = {{"TEXWEAVE_DEBUG", ""}};
    const Outcome o = tw.RunWith({"ch", "in", "out"}, run);
    EXPECT_EQ(o.signal, 0);
    EXPECT_EQ(o.code, 248);
    EXPECT_EQ(o.err, c.err);
    ASSERT_TRUE(o.file);
    EXPECT_EQ(o.file->size(), c.fileSize);
    if (c.traced) {
      EXPECT_EQ(kittest::ReadFile(tw.dir() / "screen").size(), 4096u);
    }
  }
}

TEST(StandardOutput, AReaderThatStopsEarlyIsAWriteErrorNotASignal) {
  // As in `texweave ch in out | head -c 10`: the traces go on long after head has gone.
  Texweave tw;
  tw.dir().Write("ch", kChanges);
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "a line with an a in it\n";
  tw.dir().Write("in", input);
  kittest::Run shell;
  shell.args = {"-c", "\"$TW\" ch in out | head -c 10; echo \" ${PIPESTATUS[0]}\""};
  shell.env = {{"TW", TEXWEAVE_PATH}, {"TEXWEAVE_DEBUG", ""}, {"SOURCE_DATE_EPOCH", std::nullopt}};
  shell.cwd = tw.dir().path().string();
  shell.noInput = true;
  const kittest::Result r = kittest::RunProgram("/bin/bash", shell);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "SOURCE  >a 248\n");
  EXPECT_EQ(r.err, kBanner + Totals("60,000", "20,000", "20,000") + kStdoutError);
  std::string expected;
  for (int i = 0; i < 20000; ++i) expected += "b line with bn b in it\n";
  EXPECT_TRUE(kittest::ReadFile(tw.dir() / "out") == expected);
}

TEST(StandardDescriptors, ClosedAtStartNeverBecomeTheOutputFile) {
  if (kittest::UnderValgrind()) GTEST_SKIP() << "valgrind itself needs the standard descriptors";
  struct Case {
    const char* name;
    void (*close)();
    int code;
    std::string out;
    std::string err;
  };
  // With standard error closed, what it would show is lost: Outcome finds no banner.
  const Case cases[] = {
      {"0", [] { close(0); }, 0, kNote + kList, Totals("3", "2", "3")},
      {"2", [] { close(2); }, 0, kNote + kList, "(no banner) "},
      {"1 2", [] { close(1), close(2); }, 248, "", "(no banner) "},
      {"0 1 2", [] { close(0), close(1), close(2); }, 248, "", "(no banner) "},
  };
  for (const Case& c : cases) {
    Texweave tw;
    tw.dir().Write("ch", kChanges);
    tw.dir().Write("in", kInput);
    kittest::Run run;
    run.beforeExec = c.close;
    const Outcome o = tw.RunWith({"ch", "in", "out"}, run);
    EXPECT_EQ(o.code, c.code) << c.name;
    EXPECT_EQ(o.out, c.out) << c.name;
    EXPECT_EQ(o.err, c.err) << c.name;
    EXPECT_EQ(o.file, kFile) << c.name;
  }
}

// A standard descriptor closed at start cannot be opened by any name for it, as changes
// file, input or output file: each fails with its own message, never read as an empty file
// or written into nothing.
TEST(StandardDescriptors, ANameForAClosedOneCannotBeOpened) {
  const struct {
    int closed;
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {0,
       {"/dev/stdin", "in", "out"},
       253,
       "ERROR: Can't open the definition file \"/dev/stdin\"\a\n"},
      {0, {"ch", "/dev/fd/0", "out"}, 254, "ERROR: Can open the input file \"/dev/fd/0\"\a\a\n\n"},
      {0, {"ch", "link", "out"}, 254, "ERROR: Can open the input file \"link\"\a\a\n\n"},
      {1,
       {"ch", "in", "/dev/stdout"},
       254,
       "ERROR: Can open the output file \"/dev/stdout\"\a\a\n\n"},
      {1,
       {"ch", "in", "/proc/thread-self/fd/1"},
       254,
       "ERROR: Can open the output file \"/proc/thread-self/fd/1\"\a\a\n\n"},
      {2, {"ch", "in", "/proc/self/fd/2"}, 254, "(no banner) "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    if (c.closed == 2 && kittest::UnderValgrind()) continue;  // valgrind needs standard error
    Texweave tw;
    tw.dir().Write("ch", kChanges);
    tw.dir().Write("in", kInput);
    ASSERT_EQ(symlink("/dev/stdin", (tw.dir() / "link").c_str()), 0);
    kittest::Run run;
    run.beforeExec = [fd = c.closed] { close(fd); };
    const Outcome o = tw.RunWith(c.args, run);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
    EXPECT_FALSE(o.file);
  }
}

}  // namespace
}  // namespace texweave_test
