// SPDX-License-Identifier: MIT
#include "calculate_suffix.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kitlib.h"
#include "quotidia_variant_name.hpp"

namespace quotidia {
namespace {

constexpr std::uint16_t kCrc16Start = QUOTIDIA_CRC16_START_VALUE;
constexpr std::size_t kWorkSize = 200;
// Two digits, "/", the variant text, "/", two digits and NUL fill the work buffer.
constexpr std::size_t kMaxVariant = kWorkSize - 7;

std::uint16_t Checksum(std::uint16_t previous, const char* text) {
  return KitUpdateCrc16(previous, text, static_cast<std::uint32_t>(std::strlen(text)));
}

}  // namespace

SuffixStatus CalculateSuffix(int number, int day, int month, int year,
                             char (&suffix)[kSuffixSize]) {
  char name[kVariantNameSize];
  UnscrambleVariantName(name);
  const char* variant = std::getenv(name);
  const SuffixStatus status =
      variant != nullptr ? SuffixStatus::kVariantApplied : SuffixStatus::kPlain;
  if (variant == nullptr) variant = "";
  if (std::strlen(variant) > kMaxVariant) return SuffixStatus::kVariantTooLong;

  // The day stands in both numeric places of the first text.
  char work[kWorkSize];
  std::snprintf(work, sizeof work, "%02d/%s/%02d", day, variant, day);
  const std::uint16_t first = Checksum(kCrc16Start, work);
  // The date stands as year/month/day here.
  std::snprintf(work, sizeof work, "%04X,%02d,%04d,%02d/%02d/%02d", first, day, number, year, month,
                day);
  const std::uint16_t second = Checksum(first, work);
  std::snprintf(suffix, sizeof suffix, "%04d", second % 10000);
  return status;
}

}  // namespace quotidia
