// SPDX-License-Identifier: MIT
#pragma once
// The calendar date and time of a moment, as the tools show it.
#include <cstdint>

namespace platform {

struct DateTime {
  std::int64_t year = 0;  // in full: a clock far in the future has more than 31 bits of it
  int month = 0;          // 1..12
  int day = 0;            // 1..31
  int hour = 0;           // 0..23
  int minute = 0;         // 0..59
  int second = 0;         // 0..60
};

// The local date and time from the system clock (the TZ variable applies).
// False when the clock cannot be read; `out` is then left alone.
bool LocalDateTime(DateTime& out);

// The moment `seconds` after the epoch, in UTC. False when it cannot be represented.
bool UtcDateTime(std::int64_t seconds, DateTime& out);

// Tests pin the clock by installing a source; nullptr restores the system clock.
using ClockSource = bool (*)(DateTime& out);
void SetClockSource(ClockSource source);

}  // namespace platform
