// SPDX-License-Identifier: MIT
#pragma once
// A write past the file-size limit (RLIMIT_FSIZE, `ulimit -f`) raises SIGXFSZ, whose default
// action ends the program without a word and leaves a cut file behind. Every program ignores
// it, so that such a write fails with EFBIG and is reported as every failed write is.

namespace tool {

// Ignores SIGXFSZ, noting first whether it was ignored already.
void IgnoreFileSizeSignal();

// Whether SIGXFSZ was ignored when IgnoreFileSizeSignal was called: what a program that
// starts a command hands on to it (otherwise the default action).
bool FileSizeSignalIgnoredAtStart();

}  // namespace tool
