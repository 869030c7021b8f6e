#include "setup_capture.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "capture.hpp"
#include "messages.hpp"
#include "tool/say.hpp"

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

int SetupCapture(Capture& capture) {
  if (const int rc = CreatePipe(capture.pipeRead, capture.pipeWrite); rc != 0) {
    capture.pipeWrite = -1;
    tool::Say(msg::kPipeCreateFailed, static_cast<unsigned long>(rc));
    return rc;
  }
  capture.savedStdout = DuplicateAbove2(STDOUT_FILENO);
  if (capture.savedStdout < 0) {
    tool::Say(msg::kCantDuplicate, msg::kStdoutName, std::strerror(errno));
    return -1;
  }
  capture.savedStderr = DuplicateAbove2(STDERR_FILENO);
  if (capture.savedStderr < 0) {
    tool::Say(msg::kCantDuplicate, msg::kStderrName, std::strerror(errno));
    return -2;
  }
  // From here on handle 2 may be the pipe: messages go to the initial standard error.
  tool::SetMessageDescriptor(capture.savedStderr);
  if (dup2(capture.pipeWrite, STDOUT_FILENO) < 0) {
    tool::Say(msg::kCantReassign, msg::kStdoutName, std::strerror(errno));
    return -3;
  }
  if (dup2(capture.pipeWrite, STDERR_FILENO) < 0) {
    const int error = errno;
    dup2(capture.savedStdout, STDOUT_FILENO);
    tool::Say(msg::kCantReassign, msg::kStderrName, std::strerror(error));
    return -4;
  }
  return 0;
}

void RestoreHandles(const Capture& capture) {
  if (capture.savedStdout >= 0) dup2(capture.savedStdout, STDOUT_FILENO);
  if (capture.savedStderr >= 0) dup2(capture.savedStderr, STDERR_FILENO);
}

void ReleaseCaptureHandles(Capture& capture, bool readerRunning) {
  if (capture.pipeWrite < 0) return;
  RestoreHandles(capture);
  close(capture.pipeWrite);
  capture.pipeWrite = -1;
  if (!readerRunning) {
    close(capture.pipeRead);
    capture.pipeRead = -1;
  }
}

}  // namespace twyn
