#include "completion.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "capture_state.hpp"
#include "messages.hpp"
#include "pipe_reader.hpp"
#include "platform/sleep.hpp"
#include "screen.hpp"

namespace twyn {
namespace {

// Bytes that the pipe holds unread.
std::uint64_t PipePending() {
  int pending = 0;
  if (PipeReadHandle < 0 || ioctl(PipeReadHandle, FIONREAD, &pending) != 0) return 0;
  return pending > 0 ? static_cast<std::uint64_t>(pending) : 0;
}

// Everything written into the pipe so far: what the reader has taken plus what the pipe still
// holds. The lock keeps the reader from being between the two.
std::uint64_t WrittenSoFar() {
  const std::lock_guard<std::mutex> hold(OutputLock);
  return BytesCaptured.load() + PipePending();
}

void ReportDeleteFailure(const std::string& name) {
  const int error = errno;
  BeepOnce();
  ScreenPrintf(msg::kCouldNotDelete, name.c_str(), std::strerror(error));
}

}  // namespace

OutputBefore NoteOutputBefore(const Arguments& args) {
  OutputBefore before;
  struct stat status {};
  if (args.append && stat(args.outputName.c_str(), &status) == 0) {
    before.existed = true;
    before.size = static_cast<std::uint64_t>(status.st_size);
  }
  return before;
}

void WaitForCapture(bool readerRunning) {
  // The command has ended: all it wrote is in the pipe or already taken by the reader.
  const std::uint64_t commandOutput = readerRunning ? WrittenSoFar() : 0;
  unsigned waited = 0;
  while (true) {
    PipeActivity.store(false);
    platform::SleepMs(kIdlePeriodMs);
    waited += kIdlePeriodMs;
    if (!readerRunning || ReaderFinished.load()) return;
    if (!ReaderReady.load() || BytesShown.load() < commandOutput) continue;
    const bool quiet = !PipeActivity.load() && PipePending() == 0;
    if (quiet || waited >= kStragglerLimitMs) return;
  }
}

std::uint64_t CloseOutput() {
  const std::lock_guard<std::mutex> hold(OutputLock);
  if (OutputStream != nullptr) {
    const bool flushed = std::fflush(OutputStream) == 0;
    const bool closed = std::fclose(OutputStream) == 0;
    OutputStream = nullptr;
    if (!flushed || !closed) ReportWriteFailure(true);
  }
  return BytesCaptured.load();
}

void DeleteOutputFile(const std::string& name) {
  if (std::remove(name.c_str()) != 0) ReportDeleteFailure(name);
}

void ApplyDeletionRules(const Arguments& args, const OutputBefore& before, int commandResult,
                        std::uint64_t bytesCaptured) {
  const bool succeeded = args.DeleteMarker == '#' && commandResult == 0;
  if (bytesCaptured != 0 && !succeeded) return;
  if (!before.existed) {
    DeleteOutputFile(args.outputName);
    return;
  }
  // An append run on a file that was there: take out only what this run added.
  struct stat status {};
  if (succeeded && stat(args.outputName.c_str(), &status) == 0 &&
      static_cast<std::uint64_t>(status.st_size) > before.size &&
      truncate(args.outputName.c_str(), static_cast<off_t>(before.size)) != 0) {
    ReportDeleteFailure(args.outputName);
  }
}

}  // namespace twyn
