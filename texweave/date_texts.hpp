// SPDX-License-Identifier: MIT
#pragma once
// The date and time texts that "<$Date?>" and its kin stand for, made once per run.
#include <optional>
#include <string>

#include "platform/clock.hpp"

namespace texweave {

struct DateTexts {
  // Placeholders, kept when the clock cannot be read.
  std::string date = "?\?/?\?/??";
  std::string time = "??:???";
  std::string ipfTime = "??&colon.???";
  std::string ipfTimeVersion = "MMDDYY.HHMM";
};

DateTexts FormatDateTexts(const platform::DateTime& moment);

// What a SOURCE_DATE_EPOCH value names: a whole non-negative decimal number of seconds, in
// UTC, as long as the calendar routine can show that moment.
struct SourceDateEpoch {
  enum class Kind { kMoment, kNotWholeSeconds, kOutOfRange };
  Kind kind = Kind::kNotWholeSeconds;
  platform::DateTime moment;  // when kind is kMoment
};
SourceDateEpoch ParseSourceDateEpoch(const char* value);

// The moment that SOURCE_DATE_EPOCH names, if it is set. Returns tool::kGoOn, or the exit
// code after printing the message.
int ReadSourceDateEpoch(std::optional<platform::DateTime>& moment);

// The texts for the moment of `sourceDateEpoch` when it is given (and valid), else for the
// local clock; the placeholders when the clock cannot be read.
DateTexts MakeDateTexts(const std::optional<platform::DateTime>& sourceDateEpoch);

}  // namespace texweave
