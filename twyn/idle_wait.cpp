// SPDX-License-Identifier: MIT
#include "idle_wait.hpp"

#include <cstdint>
#include <mutex>

#include <sys/ioctl.h>

#include "capture.hpp"

namespace twyn {
namespace {

// Bytes that the pipe holds unread.
std::uint64_t PipePending(const Capture& capture) {
  int pending = 0;
  if (capture.pipeRead < 0 || ioctl(capture.pipeRead, FIONREAD, &pending) != 0) return 0;
  return pending > 0 ? static_cast<std::uint64_t>(pending) : 0;
}

// Everything written into the pipe so far: what the reader has taken plus what the pipe still
// holds. The lock keeps the reader from being between the two.
std::uint64_t WrittenSoFar(Capture& capture) {
  const std::lock_guard<std::mutex> hold(capture.outputLock);
  return capture.bytesCaptured.load() + PipePending(capture);
}

}  // namespace

void WaitForCapture(Capture& capture, bool readerRunning, const Sleeper& sleep) {
  // The command has ended: all it wrote is in the pipe or already taken by the reader.
  const std::uint64_t commandOutput = readerRunning ? WrittenSoFar(capture) : 0;
  unsigned waited = 0;
  while (true) {
    capture.pipeActivity.store(false);
    sleep(kIdlePeriodMs);
    waited += kIdlePeriodMs;
    if (!readerRunning || capture.readerFinished.load()) return;
    if (!capture.readerReady.load() || capture.bytesShown.load() < commandOutput) continue;
    const bool quiet = !capture.pipeActivity.load() && PipePending(capture) == 0;
    if (quiet || waited >= kStragglerLimitMs) return;
  }
}

}  // namespace twyn
