// SPDX-License-Identifier: MIT
#pragma once
// DIGESTOR's standard output: fully buffered and checked, so that a failed write (a full
// disk, a closed pipe) is reported once and a report that did not arrive is no success.

namespace digestor {

// Sets up the checked standard output; call it before anything is printed.
void StartStandardOutput();

// Flushes standard output and returns the run's exit code: `code`, or kExitWriteFailed when
// `code` is a success whose output did not all arrive.
int FinishStandardOutput(int code);

}  // namespace digestor
