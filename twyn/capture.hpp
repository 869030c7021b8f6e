// SPDX-License-Identifier: MIT
#pragma once
// One run's capture: the pipe, the saved initial handles, the output file, and the words in
// which the main thread and the pipe reader tell each other how far the copy has come. main
// makes it and shares it with the reader thread, which can outlive main's last look at it
// (a process that the command left behind may keep the pipe open until the process ends):
// each holds a std::shared_ptr to it, and the last to let go frees it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "output_file.hpp"
#include "screen.hpp"

namespace twyn {

struct Capture {
  explicit Capture(OutputFile file) : output(std::move(file)) {}

  const OutputFile output;
  Alarm alarm;

  // Fixed by SetupCapture before the reader starts.
  int pipeRead = -1;     // -1 until the pipe exists
  int pipeWrite = -1;    // -1 when there is no pipe (or no longer a write end of twyn's)
  int savedStdout = -1;  // the initial standard output, -1 until duplicated
  int savedStderr = -1;  // the initial standard error, -1 until duplicated

  // The log as SetupCapture opened it for the reader; its fd is -1 when it could not be
  // opened (openError says why) or once the main thread has taken it back. `outputLock` hands
  // it over from the reader to the main thread at completion, so that no byte is written to
  // a file that has been closed.
  std::mutex outputLock;
  OpenedLog log;
  int openError = 0;

  // Bytes taken out of the pipe (updated with `outputLock` held, together with the file) and
  // bytes whose screen copy is done as well. 64 bits: they never come back to zero.
  std::atomic<std::uint64_t> bytesCaptured{0};
  std::atomic<std::uint64_t> bytesShown{0};

  std::atomic<bool> pipeActivity{true};     // a read completed since the main thread cleared it
  std::atomic<bool> readerReady{false};     // the reader has taken up the output file
  std::atomic<bool> readerFinished{false};  // the reader met end of file (or a failed read)
  std::atomic<int> writeFailureReports{0};  // file write failures reported so far
};

// Sets up the capture and starts the reader on it, sharing it, and returns once the reader
// has taken up the log. False when either fails: the alarm and the messages are given, no
// log is open, and the command is to run uncaptured.
bool StartCapture(const std::shared_ptr<Capture>& capture);

}  // namespace twyn
