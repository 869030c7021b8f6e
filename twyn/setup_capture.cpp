#include "setup_capture.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "capture_state.hpp"
#include "messages.hpp"

namespace twyn {
namespace {

// A close-on-exec copy of `fd` numbered 3 or above, so that neither the command nor a
// redirection of handles 0 to 2 ever meets it. -1 with errno set on failure.
int DuplicateAbove2(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// The pipe, both ends close-on-exec and numbered above 2 even when twyn was started with a
// standard handle closed. The error number on failure.
int CreatePipe(int& readEnd, int& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  readEnd = DuplicateAbove2(ends[0]);
  const int readError = errno;
  writeEnd = readEnd >= 0 ? DuplicateAbove2(ends[1]) : -1;
  const int writeError = errno;
  close(ends[0]);
  close(ends[1]);
  if (readEnd < 0) return readError;
  if (writeEnd < 0) {
    close(readEnd);
    readEnd = -1;
    return writeError;
  }
  return 0;
}

}  // namespace

int SetupCapture() {
  if (const int rc = CreatePipe(PipeReadHandle, PipeWriteHandle); rc != 0) {
    PipeWriteHandle = -1;
    std::fprintf(stderr, msg::kPipeCreateFailed, static_cast<unsigned long>(rc));
    return rc;
  }
  SavedStdout = DuplicateAbove2(STDOUT_FILENO);
  if (SavedStdout < 0) {
    std::fprintf(stderr, msg::kCantDuplicate, msg::kStdoutName, std::strerror(errno));
    return -1;
  }
  SavedStderr = DuplicateAbove2(STDERR_FILENO);
  if (SavedStderr < 0) {
    std::fprintf(stderr, msg::kCantDuplicate, msg::kStderrName, std::strerror(errno));
    return -2;
  }
  if (dup2(PipeWriteHandle, STDOUT_FILENO) < 0) {
    std::fprintf(stderr, msg::kCantReassign, msg::kStdoutName, std::strerror(errno));
    return -3;
  }
  if (dup2(PipeWriteHandle, STDERR_FILENO) < 0) {
    const int error = errno;
    dup2(SavedStdout, STDOUT_FILENO);
    std::fprintf(stderr, msg::kCantReassign, msg::kStderrName, std::strerror(error));
    return -4;
  }
  return 0;
}

void RestoreHandles() {
  if (SavedStdout >= 0) dup2(SavedStdout, STDOUT_FILENO);
  if (SavedStderr >= 0) dup2(SavedStderr, STDERR_FILENO);
}

void ReleaseCaptureHandles(bool readerRunning) {
  if (PipeWriteHandle < 0) return;
  RestoreHandles();
  close(PipeWriteHandle);
  PipeWriteHandle = -1;
  if (!readerRunning) {
    close(PipeReadHandle);
    PipeReadHandle = -1;
  }
}

}  // namespace twyn
