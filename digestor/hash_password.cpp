// SPDX-License-Identifier: MIT
#include "hash_password.hpp"

#include <cstdlib>
#include <cstring>

#include "digestor_settings.hpp"
#include "digestor_variant_name.hpp"
#include "kitlib.h"
#include "limits.hpp"

namespace digestor {
namespace {

// Computes a password's hash in two chained CRC-32 steps: an environment variable's text and the
// salt give the variant checksum, from which the checksum of the upper-cased password then starts.
// HashPassword does both at once, while a caller with many passwords can compute the variant
// checksum once and pass it to HashWithVariant each time. Length checks come before the copies
// into the fixed work buffers.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Writes `value` as eight upper-case hex digits, leading zeros kept (no NUL).
void WriteHex8(char* out, std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Filled from the right, lowest four bits first: 0x1A2B gives "00001A2B".
  for (int i = 7; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

}  // namespace

void UpperCase(char* text) {
  for (; *text != '\0'; ++text) *text = Upper(*text);
}

VariantChecksum ComputeVariantChecksum() {
  char name[kVariantNameSize];
  UnscrambleVariantName(name);
  const char* variant = std::getenv(name);
  if (variant == nullptr) variant = "";
  const std::size_t variantLength = std::strlen(variant);
  if (variantLength > kMaxVariant) return {HashStatus::kVariantTooLong, 0};

  // "variant|salt"
  char work[kWorkSize];
  std::memcpy(work, variant, variantLength);
  work[variantLength] = '|';
  std::memcpy(work + variantLength + 1, kSalt, sizeof kSalt);
  work[variantLength + 1 + sizeof kSalt] = '\0';
  // Measuring with strlen leaves the closing NUL out of the checksum.
  return {HashStatus::kDone,
          KitUpdateCrc32(kCrc32Start, work, static_cast<std::uint32_t>(std::strlen(work)))};
}

HashStatus CheckHashable(const VariantChecksum& variant, std::size_t length) {
  if (length > kMaxPassword) return HashStatus::kPasswordTooLong;
  return variant.status;
}

HashStatus HashWithVariant(const VariantChecksum& variant, const char* password, std::size_t length,
                           char (&hash)[kHashTextSize]) {
  if (const HashStatus status = CheckHashable(variant, length); status != HashStatus::kDone)
    return status;
  // The second checksum takes the upper-cased password's bytes alone, not the "|" and the
  // first checksum's digits that follow it in the work buffer.
  char work[kWorkSize];
  // No NUL is written behind the copy, since the checksum below is given the length.
  for (std::size_t i = 0; i < length; ++i) work[i] = Upper(password[i]);
  const std::uint32_t second =
      KitUpdateCrc32(variant.value, work, static_cast<std::uint32_t>(length));
  WriteHex8(hash, second);
  hash[8] = '\0';
  return HashStatus::kDone;
}

HashStatus HashPassword(const char* password, char (&hash)[kHashTextSize]) {
  const std::size_t length = std::strlen(password);
  // Checked before the environment is read, so an overlong password costs no lookup and is refused
  // whatever the variant holds.
  if (length > kMaxPassword) return HashStatus::kPasswordTooLong;
  return HashWithVariant(ComputeVariantChecksum(), password, length, hash);
}

}  // namespace digestor
