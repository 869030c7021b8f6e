// SPDX-License-Identifier: MIT
// The deletion rules: decided from what the run knows at its end, then carried out only on a
// log that is this run's alone.
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cleanup.hpp"
#include "exit_codes.hpp"
#include "output_file.hpp"
#include "platform/tone.hpp"
#include "scratch_dir.hpp"
#include "screen.hpp"
#include "tool/say.hpp"

namespace {

using twyn::Cleanup;
// Stands for the command result of a run whose command never started. The table pairs it with 0
// and with 5 bytes: a capture does not turn it into a success.
constexpr int kNoStart = twyn::kExitCannotStart;

// Without earlier content, 0 bytes gives kDelete whatever the result, while 5 bytes gives it only
// when deleteOnSuccess meets result 0. With earlier content no row expects kDelete:
// deleteOnSuccess with result 0 gives kCutBack, even for 0 bytes, and the other rows give kKeep.
TEST(DecideCleanup, DeletesAnEmptyCaptureOrASucceededLogButKeepsEarlierContent) {
  const struct {
    const char* name;
    bool append;
    bool deleteOnSuccess;
    bool earlier;  // an append run's file held content before
    int commandResult;
    unsigned bytes;
    Cleanup expected;
  } cases[] = {
      {"write mode, output", false, false, false, 0, 5, Cleanup::kKeep},
      {"write mode, nothing captured", false, false, false, 0, 0, Cleanup::kDelete},
      {"write mode, nothing captured, failed", false, false, false, 3, 0, Cleanup::kDelete},
      {"could not start: nothing captured", false, false, false, kNoStart, 0, Cleanup::kDelete},
      {"# and 0", false, true, false, 0, 5, Cleanup::kDelete},
      {"# and 1", false, true, false, 1, 5, Cleanup::kKeep},
      {"# and could not start is no success", false, true, false, kNoStart, 5, Cleanup::kKeep},
      {"append, new file, nothing captured", true, false, false, 0, 0, Cleanup::kDelete},
      {"append, new file, output", true, false, false, 0, 5, Cleanup::kKeep},
      {"append, old file, nothing captured", true, false, true, 0, 0, Cleanup::kKeep},
      {"append, old file, output", true, false, true, 0, 5, Cleanup::kKeep},
      {"#+, new file, 0", true, true, false, 0, 5, Cleanup::kDelete},
      {"#+, old file, 0", true, true, true, 0, 5, Cleanup::kCutBack},
      {"#+, old file, 0, nothing captured", true, true, true, 0, 0, Cleanup::kCutBack},
      {"#+, old file, 2", true, true, true, 2, 5, Cleanup::kKeep},
      {"#+, old file, 2, nothing captured", true, true, true, 2, 0, Cleanup::kKeep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    twyn::OutputFile output;
    output.name = "log";
    output.append = c.append;
    output.deleteOnSuccess = c.deleteOnSuccess;
    EXPECT_EQ(twyn::DecideCleanup(output, c.earlier, c.commandResult, c.bytes), c.expected);
  }
}

// Carrying the rules out on a log opened as the reader opens it, with another run played by
// a second open of the same file in this process (flock locks belong to each open).
namespace cleanup {

using kittest::FileExists;
using kittest::ReadFile;

// Each test opens a log with OpenAndWrite, or passes an unopened one, and hands ApplyCleanup a
// decision directly, so these tests do not depend on DecideCleanup.
class ApplyCleanupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetToneSink([](unsigned, unsigned) {});
    sink_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Read before the redirection below; afterwards it would return the sink, and TearDown could
    // not put the original back.
    saved_ = tool::MessageDescriptor();
    tool::SetMessageDescriptor(sink_);  // the failure messages go nowhere
  }
  void TearDown() override {
    // Restored before the sink is closed, so that messages are never directed at a closed
    // descriptor number that a later open could reuse.
    tool::SetMessageDescriptor(saved_);
    close(sink_);
    platform::SetToneSink(nullptr);
  }

  twyn::OutputFile Output(const char* name, bool append) const {
    twyn::OutputFile output;
    output.name = dir_ / name;
    output.append = append;
    return output;
  }
  // Opens the log and writes `bytes` through it, as a run's reader does.
  static twyn::OpenedLog OpenAndWrite(const twyn::OutputFile& output, const std::string& bytes) {
    twyn::OpenedLog log = twyn::OpenLog(output);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_GE(log.fd, 0);
    EXPECT_EQ(write(log.fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The write above bypasses whatever counts bytes in a real run, so the count is set by hand to
    // match what this open added.
    log.written = bytes.size();
    return log;
  }
  // Cleanup runs while the log's descriptor is still open, since closing it would also give up its
  // flock lock. The descriptor is closed here, so callers must not use log.fd afterwards.
  void Finish(twyn::Cleanup cleanup, const twyn::OutputFile& output, twyn::OpenedLog& log) {
    twyn::ApplyCleanup(cleanup, output, log, alarm_);
    close(log.fd);
  }

  kittest::ScratchDir dir_;
  twyn::Alarm alarm_;
  int sink_ = -1;
  int saved_ = -1;
};

TEST_F(ApplyCleanupTest, AnAppendRunAloneTakesOutOnlyItsOwnBytes) {
  const auto output = Output("log", true);
  dir_.Write("log", "earlier\n");
  auto log = OpenAndWrite(output, "mine\n");
  EXPECT_FALSE(log.created);
  // The 8 bytes of "earlier\n" and the 5 of "mine\n" make 13; cutting back must leave the first 8.
  EXPECT_EQ(log.earlierSize, 8u);
  Finish(twyn::Cleanup::kCutBack, output, log);
  EXPECT_EQ(ReadFile(output.name), "earlier\n");

  const auto made = Output("made", true);
  auto madeLog = OpenAndWrite(made, "mine\n");
  EXPECT_TRUE(madeLog.created);
  Finish(twyn::Cleanup::kDelete, made, madeLog);
  EXPECT_FALSE(FileExists(made.name));
}

TEST_F(ApplyCleanupTest, AnAppendRunLeavesTheFileWhileAnotherRunHasItOpen) {
  for (const auto cleanup : {twyn::Cleanup::kCutBack, twyn::Cleanup::kDelete}) {
    // Each decision gets its own file, because the first pass leaves "old" behind. Only the
    // cut-back case starts with earlier content, matching when that decision is made.
    const auto output = Output(cleanup == twyn::Cleanup::kCutBack ? "old" : "new", true);
    if (cleanup == twyn::Cleanup::kCutBack) dir_.Write("old", "earlier\n");
    auto log = OpenAndWrite(output, "mine\n");
    twyn::OpenedLog other = twyn::OpenLog(output);  // still running, and writes nothing
    ASSERT_TRUE(other.shared);
    // The other open is closed only after this call; closing it sooner would remove the condition
    // under test.
    Finish(cleanup, output, log);
    close(other.fd);
    EXPECT_EQ(ReadFile(output.name),
              cleanup == twyn::Cleanup::kCutBack ? "earlier\nmine\n" : "mine\n");
  }
}

// The other run has already closed its descriptor, so only the file's length can betray it: 8 + 5
// bytes are accounted for, but 20 are there. Cutting back to 8 would destroy the other run's 7
// bytes.
TEST_F(ApplyCleanupTest, AnAppendRunLeavesTheFileWhenAnotherRunAddedToIt) {
  const auto output = Output("log", true);
  dir_.Write("log", "earlier\n");
  auto log = OpenAndWrite(output, "mine\n");
  {
    twyn::OpenedLog other = OpenAndWrite(output, "theirs\n");  // came and went meanwhile
    close(other.fd);
  }
  Finish(twyn::Cleanup::kCutBack, output, log);
  EXPECT_EQ(ReadFile(output.name), "earlier\nmine\ntheirs\n");
}

TEST_F(ApplyCleanupTest, AWriteRunDeletesOnlyTheFileItOpened) {
  const auto output = Output("log", false);
  auto log = OpenAndWrite(output, "mine\n");
  // A rename keeps the open descriptor on the same file, now called "moved", while the next line
  // puts a different file at the old name. Deleting by name alone would remove that one.
  ASSERT_EQ(rename(output.name.c_str(), (dir_ / "moved").c_str()), 0);
  dir_.Write("log", "someone else's\n");
  Finish(twyn::Cleanup::kDelete, output, log);
  EXPECT_EQ(ReadFile(output.name), "someone else's\n");
  EXPECT_EQ(ReadFile(dir_ / "moved"), "mine\n");

  // The counterpart: with the name still leading to the opened file, the same decision does delete
  // it.
  const auto plain = Output("plain", false);
  auto plainLog = OpenAndWrite(plain, "mine\n");
  Finish(twyn::Cleanup::kDelete, plain, plainLog);
  EXPECT_FALSE(FileExists(plain.name));
}

TEST_F(ApplyCleanupTest, WithoutALogOnlyARegularFileGoesAndOnlyInWriteMode) {
  dir_.Write("file", "from an earlier run\n");
  ASSERT_EQ(mkdir((dir_ / "d").c_str(), 0755), 0);
  // Left as constructed, this stands for a run that opened no log, so there is no open file to
  // compare with the name.
  twyn::OpenedLog none;
  twyn::ApplyCleanup(twyn::Cleanup::kDelete, Output("file", true), none, alarm_);
  EXPECT_TRUE(FileExists(dir_ / "file"));  // in append mode it is not this run's
  twyn::ApplyCleanup(twyn::Cleanup::kDelete, Output("d", false), none, alarm_);
  EXPECT_TRUE(FileExists(dir_ / "d"));
  // Last, because it removes the file that the append call above must find untouched.
  twyn::ApplyCleanup(twyn::Cleanup::kDelete, Output("file", false), none, alarm_);
  EXPECT_FALSE(FileExists(dir_ / "file"));
}

}  // namespace cleanup

}  // namespace
