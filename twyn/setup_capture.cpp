// SPDX-License-Identifier: MIT
#include "setup_capture.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "capture.hpp"
#include "messages.hpp"
#include "output_file.hpp"
#include "tool/say.hpp"

namespace twyn {
namespace {

// A close-on-exec copy of `fd`, so that the command never meets it. -1 with errno set on
// failure.
int Duplicate(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }

// The pipe, both ends close-on-exec. Descriptors 0 to 2 are always open by now (the guard
// fills closed ones at start), so the ends are numbered above them and nothing else is held
// open for the moment: a low descriptor limit is met by the step that really runs out. The
// error number on failure.
int CreatePipe(int& readEnd, int& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  // A larger pipe lets a fast command write on while the reader copies; where the system
  // refuses the size, the default capacity serves as well.
  fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes);
  readEnd = ends[0];
  writeEnd = ends[1];
  return 0;
}

}  // namespace

int SetupCapture(Capture& capture) {
  if (const int rc = CreatePipe(capture.pipeRead, capture.pipeWrite); rc != 0) {
    capture.pipeWrite = -1;
    tool::Say(messages::kPipeCreateFailed, static_cast<unsigned long>(rc));
    return rc;
  }
  capture.savedStdout = Duplicate(STDOUT_FILENO);
  if (capture.savedStdout < 0) {
    tool::Say(messages::kCantDuplicate, messages::kStdoutName, std::strerror(errno));
    return kCantDuplicateStdout;
  }
  capture.savedStderr = Duplicate(STDERR_FILENO);
  if (capture.savedStderr < 0) {
    tool::Say(messages::kCantDuplicate, messages::kStderrName, std::strerror(errno));
    return kCantDuplicateStderr;
  }
  // The log is opened last of all that capture holds, so that a low descriptor limit is met
  // by the steps above first, and before handles 1 and 2 are redirected, so that a name for
  // one of them is twyn's initial one, never the pipe.
  OpenOutput(capture);
  // From here on handle 2 may be the pipe: messages go to the initial standard error.
  tool::SetMessageDescriptor(capture.savedStderr);
  if (dup2(capture.pipeWrite, STDOUT_FILENO) < 0) {
    tool::Say(messages::kCantReassign, messages::kStdoutName, std::strerror(errno));
    return kCantRedirectStdout;
  }
  if (dup2(capture.pipeWrite, STDERR_FILENO) < 0) {
    const int error = errno;
    dup2(capture.savedStdout, STDOUT_FILENO);
    tool::Say(messages::kCantReassign, messages::kStderrName, std::strerror(error));
    return kCantRedirectStderr;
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
