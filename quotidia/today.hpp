// SPDX-License-Identifier: MIT
#pragma once
// Today's local date, as QUOTIDIA's one-argument form uses it.

namespace quotidia {

// Fills the day, the month and the two-digit year (the year modulo 100, not range-checked)
// of today's local date and returns tool::kGoOn, or prints the date failure and returns
// kExitNoDate.
int ReadToday(int& day, int& month, int& year);

}  // namespace quotidia
