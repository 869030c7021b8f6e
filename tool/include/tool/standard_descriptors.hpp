// SPDX-License-Identifier: MIT
#pragma once
// Keeps the files a program opens off descriptors 0, 1 and 2, without giving a closed one
// anything that could be read, written or opened again by name.

namespace tool {

// Fills each of descriptors 0, 1 and 2 that is closed with a filler that behaves as the
// closed descriptor did: reading and writing fail with EBADF, and every name that leads to
// the slot (/dev/stdin, /dev/fd/N, /proc/self/fd/N, /proc/<pid>/fd/N, a link to one of
// them) fails to open. The filler is close-on-exec, so a program started later finds the
// slot closed. Call it first thing in main, before any file is opened.
void GuardStandardDescriptors();

// Whether `fd` is one of 0, 1 and 2 that was closed at start and holds the filler now (put
// there by the guard, or a copy of it put back with dup2, which clears close-on-exec).
bool HoldsClosedFiller(int fd);

}  // namespace tool
