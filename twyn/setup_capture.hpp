// SPDX-License-Identifier: MIT
#pragma once
// Points twyn's handles 1 and 2 at the write end of a pipe, so that the command, which
// inherits them, writes into the pipe; and, once the command has started, gives twyn's own
// write ends up again, so that the reader meets end of file when the command and every
// process it left behind are gone.

namespace twyn {

struct Capture;

// The capacity asked of the pipe.
inline constexpr int kPipeBytes = 1024 * 1024;

// What SetupCapture returns when a step after the pipe fails: negative, so that none can be
// taken for the pipe's error number (an errno value, always positive). The caller tells only
// 0 from the rest.
enum SetupFailure : int {
  kCantDuplicateStdout = -1,  // handle 1 cannot be duplicated
  kCantDuplicateStderr = -2,  // handle 2 cannot be duplicated
  kCantRedirectStdout = -3,   // handle 1 cannot be pointed at the pipe
  kCantRedirectStderr = -4,   // handle 2 cannot be pointed at the pipe
};

// 0: capture is in force, and messages go to the saved initial standard error. The log is
// opened (OpenOutput) once the duplicates are made, before the redirection. Otherwise
// handles 1 and 2 are as before the call: the pipe's error number when it cannot be created,
// or a SetupFailure. Writes its own message.
int SetupCapture(Capture& capture);

// Puts handles 1 and 2 back from the saved duplicates (results ignored).
void RestoreHandles(const Capture& capture);

// After the command has been started: handles 1 and 2 back to their initial targets and the
// pipe's write end closed, leaving the command's processes the only writers. The read end is
// closed too unless a reader is using it.
void ReleaseCaptureHandles(Capture& capture, bool readerRunning);

}  // namespace twyn
