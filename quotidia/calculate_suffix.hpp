// SPDX-License-Identifier: MIT
#pragma once
// The suffix: a CRC-16 over the day and the variant text, chained into a CRC-16 over the
// checksum, the number and the date, taken modulo 10000.

namespace quotidia {

enum class SuffixStatus {
  kPlain,           // the variant variable is not set
  kVariantApplied,  // it is set, even to the empty text
  kVariantTooLong,  // its value is over 193 characters; `suffix` is left alone
};

inline constexpr int kSuffixSize = 5;  // four decimal digits and NUL

SuffixStatus CalculateSuffix(int number, int day, int month, int year, char (&suffix)[kSuffixSize]);

}  // namespace quotidia
