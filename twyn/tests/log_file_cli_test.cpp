// SPDX-License-Identifier: MIT
// What twyn may do to what is named as its log: only a regular file that the run opened is
// ever deleted or cut back; a FIFO is a log only while something reads it; a name for twyn's
// own output is the caller's; parallel append runs never take out each other's output, and a
// lock that another program holds never holds the output back.
#include <atomic>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "program_runner.hpp"

namespace {

using kittest::ReadFile;

// The type bits of what stands at `path`, without following a link; 0 when nothing does.
mode_t TypeAt(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

const char kIsADirectory[] = "TWYN.EXE: Could not open \"d\", reason = Is a directory.\n";

TEST(TwynLogFile, ADirectoryIsNeverRemoved) {
  const struct {
    const char* arg;
    const char* command;
    int exitCode;
    const char* err;
  } cases[] = {
      {"d", "true", 0, ""},  // nothing captured
      {"#d", "echo out", 0, "out\n"},
      {"#+d", "echo out", 0, "out\n"},
      {"+d", "exit 4", 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    const kittest::ProgramRunner twyn(TWYN_PATH);
    ASSERT_EQ(mkdir((twyn.dir() / "d").c_str(), 0755), 0);
    const auto result = twyn.Run({c.arg, c.command});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, kIsADirectory + std::string(c.err));
    EXPECT_EQ(TypeAt(twyn.dir() / "d"), S_IFDIR);
  }
}

// A device node of its own in the scratch directory (as root), never /dev/null itself.
TEST(TwynLogFile, ADeviceNodeTakesTheOutputAndIsNeverRemoved) {
  for (const char* arg : {"null", "#null", "+null", "#+null"}) {
    SCOPED_TRACE(arg);
    const kittest::ProgramRunner twyn(TWYN_PATH);
    const std::string node = twyn.dir() / "null";
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      GTEST_SKIP() << "no device node can be made here";
    }
    for (const char* command : {"true", "echo out"}) {  // nothing captured; return code 0
      const auto result = twyn.Run({arg, command});
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.err.find("TWYN.EXE"), std::string::npos) << result.err;
      EXPECT_EQ(TypeAt(node), S_IFCHR);
    }
  }
}

TEST(TwynLogFile, AFifoWithoutReaderCannotBeOpenedAndDoesNotHang) {
  for (const char* arg : {"ff", "+ff", "#ff"}) {
    SCOPED_TRACE(arg);
    const kittest::ProgramRunner twyn(TWYN_PATH);
    ASSERT_EQ(mkfifo((twyn.dir() / "ff").c_str(), 0644), 0);
    kittest::Run run;
    run.timeoutSeconds = 10;
    const auto result = twyn.Run({arg, "echo hi"}, run);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err,
              "TWYN.EXE: Could not open \"ff\", reason = No such device or address.\nhi\n");
    EXPECT_EQ(TypeAt(twyn.dir() / "ff"), S_IFIFO);
  }
}

TEST(TwynLogFile, AFifoWithAReaderIsALog) {
  const kittest::ProgramRunner shell("/bin/sh", {{"TWYN", TWYN_PATH}});
  ASSERT_EQ(mkfifo((shell.dir() / "ff").c_str(), 0644), 0);
  // The shell holds the read end (opened beside a moment's write end, so that the open does
  // not wait) while twyn runs, and reads what came through afterwards. "#" and return code 0
  // leave the FIFO; once its reader is gone, it cannot be opened (and with nothing captured
  // it still stays).
  const auto result =
      shell.Run({"-c",
                 "exec 3<>ff 4<ff 3>&-; \"$TWYN\" '#ff' 'echo through; printf it'; echo $?; "
                 "cat <&4 >got; exec 4<&-; \"$TWYN\" ff true 2>&1"});
  EXPECT_EQ(result.out,
            "0\nTWYN.EXE: Could not open \"ff\", reason = No such device or address.\n");
  EXPECT_EQ(result.err, "through\nit");
  EXPECT_EQ(ReadFile(shell.dir() / "got"), "through\nit");
  EXPECT_EQ(TypeAt(shell.dir() / "ff"), S_IFIFO);
}

// A log named after twyn's own standard output or error is what the caller gave twyn there,
// never the capture pipe (which would feed the output back into itself). The shell's start
// is delayed where the fault library can be preloaded, so that the command always begins well
// after the capture is set up.
TEST(TwynLogFile, ANameForTwynsOwnOutputIsTheCallersNotThePipe) {
  const struct {
    const char* arg;
    const char* out;  // what reaches twyn's standard output
    const char* err;  // and its standard error: the screen copy, after the log's copy
  } cases[] = {
      {"/dev/stdout", "hi\n", "hi\n"},     {"/dev/fd/1", "hi\n", "hi\n"},
      {"/proc/self/fd/1", "hi\n", "hi\n"}, {"/dev/stderr", "", "hi\nhi\n"},
      {"/dev/fd/2", "", "hi\nhi\n"},       {"/proc/self/fd/2", "", "hi\nhi\n"},
      {"+/dev/stdout", "hi\n", "hi\n"},
  };
  for (const bool delayed : {false, true}) {
    if (delayed && !kittest::PreloadWorks()) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.arg) + (delayed ? ", shell started late" : ""));
      const kittest::ProgramRunner twyn(TWYN_PATH);
      kittest::Run run;
      run.timeoutSeconds = 20;
      if (delayed) run.env = {{"LD_PRELOAD", KITTEST_FAULTS}, {"KITTEST_DELAY_SPAWN_MS", "200"}};
      const auto result = twyn.Run({c.arg, "echo hi; exit 3"}, run);
      EXPECT_EQ(result.exitCode, 3);
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err.substr(0, 100), c.err);
    }
  }
}

// Standard output sent to a file: the log is that file, which stays, "#" or not.
TEST(TwynLogFile, ALogNamedAfterStandardOutputIsTheFileItWasSentTo) {
  for (const char* arg : {"/dev/stdout", "#/dev/stdout"}) {
    SCOPED_TRACE(arg);
    const kittest::ProgramRunner twyn(TWYN_PATH);
    kittest::Run run;
    run.stdoutPath = twyn.dir() / "so.txt";
    if (kittest::PreloadWorks()) {
      run.env = {{"LD_PRELOAD", KITTEST_FAULTS}, {"KITTEST_DELAY_SPAWN_MS", "200"}};
    }
    const auto result = twyn.Run({arg, "echo hi"}, run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err.substr(0, 100), "hi\n");
    EXPECT_EQ(ReadFile(twyn.dir() / "so.txt"), "hi\n");
  }
}

TEST(TwynLogFile, ASymbolicLinkIsNeverRemoved) {
  for (const char* arg : {"link", "#link"}) {
    SCOPED_TRACE(arg);
    const kittest::ProgramRunner twyn(TWYN_PATH);
    twyn.dir().Write("target", "earlier\n");
    ASSERT_EQ(symlink("target", (twyn.dir() / "link").c_str()), 0);
    const auto result = twyn.Run({arg, "true"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(TypeAt(twyn.dir() / "link"), S_IFLNK);
    EXPECT_EQ(ReadFile(twyn.dir() / "target"), "");  // written through the link, emptied
  }
}

TEST(TwynLogFile, AFilePutInPlaceOfTheLogIsNotDeleted) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  // The command moves the log away, once its first line is in it, and leaves another file
  // under its name.
  const auto result = twyn.Run(
      {"#log", "echo out; while ! [ -s log ]; do sleep 0.01; done; mv log moved; echo other >log"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(twyn.dir() / "log"), "other\n");
  EXPECT_EQ(ReadFile(twyn.dir() / "moved"), "out\n");
}

// Two runs append to one log at the same time, as make -j does; each keeps the other's lines
// and the earlier content, whatever their return codes.
TEST(TwynLogFile, ParallelAppendsKeepEachOthersOutput) {
  const std::string earlier = "earlier\n";
  const struct {
    const char* name;
    bool existed;
    const char* first;  // the arguments before the command of each run
    const char* second;
    int firstCode;
    int secondCode;
  } cases[] = {
      {"both succeed with #", true, "'#+shared.log'", "'#+shared.log'", 0, 0},
      {"one succeeds, one fails", true, "'#+shared.log'", "'#+shared.log'", 0, 3},
      {"a plain append beside a # run", true, "'+shared.log'", "'#+shared.log'", 0, 0},
      {"no file before", false, "'#+shared.log'", "'#+shared.log'", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const kittest::ProgramRunner shell("/bin/sh", {{"TWYN", TWYN_PATH}});
    if (c.existed) shell.dir().Write("shared.log", earlier);
    // Each run waits until the other one's command runs too, so that they overlap however
    // the machine schedules them, then writes six lines of its own, a little apart, and ends
    // with its return code.
    const auto command = [](const char* run, const char* other, int code) {
      return std::string(" ': >") + run + ".runs; while ! [ -e " + other +
             ".runs ]; do sleep 0.01; done; for i in 1 2 3 4 5 6; do echo " + run +
             "$i; sleep 0.05; done; exit " + std::to_string(code) + "' 2>/dev/null & ";
    };
    const std::string script =
        "\"$TWYN\" " + std::string(c.first) + command("a", "b", c.firstCode) + "a=$!\n\"$TWYN\" " +
        c.second + command("b", "a", c.secondCode) + "b=$!\nwait $a; echo $?; wait $b; echo $?";
    const auto result = shell.Run({"-c", script});
    EXPECT_EQ(result.out, std::to_string(c.firstCode) + "\n" + std::to_string(c.secondCode) + "\n");
    std::string log = ReadFile(shell.dir() / "shared.log");
    if (c.existed) {
      ASSERT_EQ(log.substr(0, earlier.size()), earlier);
      log.erase(0, earlier.size());
    }
    for (const char* run : {"a", "b"}) {
      for (int i = 1; i <= 6; ++i) {
        const std::string line = run + std::to_string(i) + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << line << "missing from\n" << log;
      }
    }
    EXPECT_EQ(log.size(), 12u * 3);
  }
}

// Another program holds an exclusive lock on the log the whole time. twyn's bounded wait for
// its shared lock is over before the command starts: the command's first line reaches the
// screen and the log while the command still runs, waiting for a file that the script makes
// only once it has seen that line.
TEST(TwynLogFile, ALockHeldByAnotherProgramDoesNotHoldTheOutputBack) {
  const kittest::ProgramRunner shell("/bin/sh", {{"TWYN", TWYN_PATH}});
  shell.dir().Write("b.log", "earlier\n");
  const int locked = open((shell.dir() / "b.log").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(locked, 0);
  ASSERT_EQ(flock(locked, LOCK_EX), 0);
  const auto result =
      shell.Run({"-c",
                 "\"$TWYN\" +b.log 'echo step; while ! [ -e go ]; do sleep 0.01; done; echo done' "
                 "2>screen & t=$!\n"
                 "while ! grep -q step screen; do sleep 0.01; done\n"
                 "grep step b.log; : >go; wait $t; echo $?"});
  close(locked);
  EXPECT_EQ(result.out, "step\n0\n");
  EXPECT_EQ(ReadFile(shell.dir() / "screen"), "step\ndone\n");
  EXPECT_EQ(ReadFile(shell.dir() / "b.log"), "earlier\nstep\ndone\n");
}

// A lock that another program gives up only once the command has started comes too late for
// the run's share: such a run never cuts the file back, even with "#" and return code 0.
TEST(TwynLogFile, ARunThatCouldNotTakeItsShareNeverCutsTheFileBack) {
  const kittest::ProgramRunner twyn(TWYN_PATH);
  twyn.dir().Write("b.log", "earlier\n");
  const int locked = open((twyn.dir() / "b.log").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(locked, 0);
  ASSERT_EQ(flock(locked, LOCK_EX), 0);
  const std::string started = twyn.dir() / "started";
  std::atomic<bool> stop{false};
  std::thread holder([&] {
    while (!stop.load() && !kittest::FileExists(started)) usleep(5000);
    close(locked);
  });
  const auto result = twyn.Run({"#+b.log", ": >started; echo mine"});
  stop.store(true);
  holder.join();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "mine\n");
  EXPECT_EQ(ReadFile(twyn.dir() / "b.log"), "earlier\nmine\n");
}

}  // namespace
