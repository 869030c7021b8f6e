#include "output_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "capture.hpp"
#include "messages.hpp"
#include "screen.hpp"

namespace twyn {

void OpenOutput(Capture& capture) {
  const OutputFile& output = capture.output;
  std::FILE* stream = std::fopen(output.name.c_str(), output.append ? "ab" : "wb");
  if (stream == nullptr) {
    const int error = errno;
    capture.alarm.BeepOnce();
    ScreenPrintf(msg::kCouldNotOpen, output.name.c_str(), std::strerror(error));
  }
  {
    const std::lock_guard<std::mutex> hold(capture.outputLock);
    capture.outputStream = stream;
  }
  capture.readerReady.store(true);
}

std::uint64_t CloseOutput(Capture& capture) {
  const std::lock_guard<std::mutex> hold(capture.outputLock);
  if (capture.outputStream != nullptr) {
    const bool flushed = std::fflush(capture.outputStream) == 0;
    const bool closed = std::fclose(capture.outputStream) == 0;
    capture.outputStream = nullptr;
    if (!flushed || !closed) ReportWriteFailure(capture, true);
  }
  return capture.bytesCaptured.load();
}

void ReportWriteFailure(Capture& capture, bool always) {
  if (!always && capture.writeFailureReports.fetch_add(1) >= kMaxWriteFailureReports) return;
  capture.alarm.BeepOnce();
  ScreenPrintf(msg::kWriteFailed, capture.output.name.c_str());
}

}  // namespace twyn
