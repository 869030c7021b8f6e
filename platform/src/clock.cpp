// SPDX-License-Identifier: MIT
#include "platform/clock.hpp"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

std::atomic<ClockSource> g_source{nullptr};

// std::tm counts months from 0 and years from 1900: tm_mon 2 and tm_year 124 become March 2024.
DateTime FromTm(const std::tm& tm) {
  // The year in 64 bits: tm_year + 1900 overflows an int in the far future.
  return DateTime{
      std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

bool LocalDateTime(DateTime& out) {
  // A single load serves the test and the call, so a change of source in between cannot lead to a
  // null call.
  if (ClockSource source = g_source.load()) return source(out);
  std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return false;
  std::tm tm{};
  if (localtime_r(&now, &tm) == nullptr) return false;
  out = FromTm(tm);
  return true;
}

bool UtcDateTime(std::int64_t seconds, DateTime& out) {
  const auto moment = static_cast<std::time_t>(seconds);
  // Where time_t is narrower than 64 bits, a value that does not survive the round trip is
  // refused.
  if (static_cast<std::int64_t>(moment) != seconds) return false;
  std::tm tm{};
  if (gmtime_r(&moment, &tm) == nullptr) return false;
  out = FromTm(tm);
  return true;
}

void SetClockSource(ClockSource source) { g_source.store(source); }

}  // namespace platform
