#include "date_texts.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
  const int year = moment.year % 100;
  const int hour12 = moment.hour > 12 ? moment.hour - 12 : moment.hour;
  const int half = moment.hour < 12 ? 'a' : 'p';
  DateTexts texts;
  texts.date = Format("%02d/%02d/%02d", moment.day, moment.month, year);
  texts.time = Format("%02d:%02d%c", hour12, moment.minute, half);
  texts.ipfTime = Format("%02d&colon.%02d%c", hour12, moment.minute, half);
  texts.ipfTimeVersion =
      Format("%02d%02d%02d.%02d%02d", moment.day, moment.month, year, moment.hour, moment.minute);
  return texts;
}

std::optional<platform::DateTime> ParseSourceDateEpoch(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::int64_t seconds = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    const int digit = *c - '0';
    if (seconds > (INT64_MAX - digit) / 10) return std::nullopt;
    seconds = seconds * 10 + digit;
  }
  platform::DateTime moment;
  if (!platform::UtcDateTime(seconds, moment)) return std::nullopt;
  return moment;
}

int ReadSourceDateEpoch(std::optional<platform::DateTime>& moment) {
  const char* value = std::getenv(text::kSourceDateEpochVariable);
  if (value == nullptr) return tool::kGoOn;
  moment = ParseSourceDateEpoch(value);
  if (moment) return tool::kGoOn;
  tool::Say(text::kBadSourceDateEpoch, value);
  return kExitBadSourceDateEpoch;
}

DateTexts MakeDateTexts(const std::optional<platform::DateTime>& sourceDateEpoch) {
  if (sourceDateEpoch) return FormatDateTexts(*sourceDateEpoch);
  platform::DateTime now;
  if (!platform::LocalDateTime(now)) return {};
  return FormatDateTexts(now);
}

}  // namespace texweave
