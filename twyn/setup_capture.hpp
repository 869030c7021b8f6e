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

// 0: capture is in force, and messages go to the saved initial standard error. The log is
// opened (OpenOutput) once the duplicates are made, before the redirection. Otherwise
// handles 1 and 2 are as before the call: the pipe's error number when it cannot be created,
// -1 / -2 when handle 1 / 2 cannot be duplicated, -3 / -4 when handle 1 / 2 cannot be
// redirected. Writes its own message.
int SetupCapture(Capture& capture);

// Puts handles 1 and 2 back from the saved duplicates (results ignored).
void RestoreHandles(const Capture& capture);

// After the command has been started: handles 1 and 2 back to their initial targets and the
// pipe's write end closed, leaving the command's processes the only writers. The read end is
// closed too unless a reader is using it.
void ReleaseCaptureHandles(Capture& capture, bool readerRunning);

}  // namespace twyn
