// SPDX-License-Identifier: MIT
#include "date_texts.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace texweave {
namespace {

template <typename... Fields>
std::string Format(const char* format, Fields... fields) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, fields...);
  return buffer;
}

}  // namespace

DateTexts FormatDateTexts(const platform::DateTime& moment) {
  // The last two digits of the year, never a sign.
  const auto year = static_cast<int>((moment.year % 100 + 100) % 100);
  // Midnight stays 00 and noon stays 12: 00:05 gives "00:05a", 12:30 gives "12:30p" and 13:05
  // gives "01:05p".
  const int hour12 = moment.hour > 12 ? moment.hour - 12 : moment.hour;
  const int half = moment.hour < 12 ? 'a' : 'p';
  DateTexts texts;
  texts.date = Format("%02d/%02d/%02d", moment.day, moment.month, year);
  texts.time = Format("%02d:%02d%c", hour12, moment.minute, half);
  texts.ipfTime = Format("%02d&colon.%02d%c", hour12, moment.minute, half);
  // This text keeps the 24-hour clock and puts the day first: 5 March 2024, 14:07 becomes
  // "050324.1407".
  texts.ipfTimeVersion =
      Format("%02d%02d%02d.%02d%02d", moment.day, moment.month, year, moment.hour, moment.minute);
  return texts;
}

SourceDateEpoch ParseSourceDateEpoch(const char* value) {
  using Kind = SourceDateEpoch::Kind;
  // The kind starts as kNotWholeSeconds, so both early returns below report that without setting
  // it.
  SourceDateEpoch result;
  // Digits alone: no sign (from_chars would take a "-"), no white space, not empty.
  if (value == nullptr || *value < '0' || *value > '9') return result;
  const char* const end = value + std::strlen(value);
  std::int64_t seconds = 0;
  const auto [stop, error] = std::from_chars(value, end, seconds);
  // "12x" stops at the x and is turned away. On overflow from_chars still moves past all the
  // digits, so twenty nines get through here and end as kOutOfRange.
  if (stop != end) return result;
  // Too large for 64 bits is a whole number all the same, beyond every calendar.
  result.kind = error == std::errc{} && platform::UtcDateTime(seconds, result.moment)
                    ? Kind::kMoment
                    : Kind::kOutOfRange;
  return result;
}

int ReadSourceDateEpoch(std::optional<platform::DateTime>& moment) {
  const char* value = std::getenv(messages::kSourceDateEpochVariable);
  // Only an unset variable is passed over. One that is set but empty goes on to the parser and
  // ends the run as not being whole seconds.
  if (value == nullptr) return tool::kGoOn;
  const SourceDateEpoch epoch = ParseSourceDateEpoch(value);
  switch (epoch.kind) {
    // `moment` is written in this case alone, so after an error or with the variable unset it
    // holds what the caller put there.
    case SourceDateEpoch::Kind::kMoment: moment = epoch.moment; return tool::kGoOn;
    case SourceDateEpoch::Kind::kOutOfRange:
      tool::Say(messages::kSourceDateEpochOutOfRange, value);
      break;
    case SourceDateEpoch::Kind::kNotWholeSeconds:
      tool::Say(messages::kBadSourceDateEpoch, value);
      break;
  }
  return kExitBadSourceDateEpoch;
}

DateTexts MakeDateTexts(const std::optional<platform::DateTime>& sourceDateEpoch) {
  // A given moment wins, and the local clock is then not read at all, which makes the texts the
  // same on each run with that value.
  if (sourceDateEpoch) return FormatDateTexts(*sourceDateEpoch);
  platform::DateTime now;
  // The empty braces build a DateTexts from its default member values, which are the placeholders.
  if (!platform::LocalDateTime(now)) return {};
  return FormatDateTexts(now);
}

}  // namespace texweave
