// SPDX-License-Identifier: MIT
#pragma once
// The hash of a password: a CRC-32 over the variant text and the salt (the variant
// checksum), chained into a CRC-32 over the upper-cased password, shown as eight upper-case
// hex digits.
#include <cstddef>
#include <cstdint>

namespace digestor {

enum class HashStatus {
  kDone,
  kPasswordTooLong,  // over 190 characters: it would not fit the work buffer
  kVariantTooLong,   // the variant text is over 189 characters
};

inline constexpr int kHashTextSize = 9;  // eight hex digits and NUL

// The first checksum, over "variant|salt". It depends on the variant variable alone, and the
// environment does not change while DIGESTOR runs, so a run looks the variable up once and
// chains every hash from this value. Unset and empty give the same checksum.
struct VariantChecksum {
  HashStatus status = HashStatus::kDone;  // kVariantTooLong: `value` is not usable
  std::uint32_t value = 0;
};
VariantChecksum ComputeVariantChecksum();

// Whether a password of `length` characters can be hashed with `variant`: kDone, or the
// refusal that HashWithVariant would give.
HashStatus CheckHashable(const VariantChecksum& variant, std::size_t length);

// Writes the hash text of `password` (of `length` characters, not changed) into `hash`,
// chained from `variant`. A password or variant text that does not fit is refused, the
// password first: `hash` is then left alone.
HashStatus HashWithVariant(const VariantChecksum& variant, const char* password, std::size_t length,
                           char (&hash)[kHashTextSize]);

// The same with the variant variable looked up now.
HashStatus HashPassword(const char* password, char (&hash)[kHashTextSize]);

// Upper-cases `text` in place: the letters a to z become A to Z, other bytes stay.
void UpperCase(char* text);

}  // namespace digestor
