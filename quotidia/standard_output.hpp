// SPDX-License-Identifier: MIT
#pragma once
// QUOTIDIA's standard output: checked, so that a result line that did not arrive (a full
// disk, a closed pipe) is reported and is no success.

namespace quotidia {

// Sets up the checked standard output; call it before anything is printed.
void StartStandardOutput();

// Prints the result line of the suffix for the day, the month and the year, and flushes it.
// Returns kExitSuffixShown, or kExitWriteFailed (after its message) when it did not arrive.
int PrintResult(int day, int month, int year, const char* suffix, bool variantApplied);

}  // namespace quotidia
