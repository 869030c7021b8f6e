#include "hash_password.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "digestor_settings.hpp"
#include "digestor_variant_name.hpp"
#include "kitlib.h"
#include "limits.hpp"

namespace digestor {
namespace {

// Writes `value` as eight upper-case hex digits, leading zeros kept (no NUL).
void WriteHex8(char* out, std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 7; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

}  // namespace

void UpperCase(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

HashStatus HashPassword(const char* password, char (&hash)[kHashTextSize]) {
  const std::size_t length = std::strlen(password);
  if (length > kMaxPassword) return HashStatus::kPasswordTooLong;

  char name[kVariantNameSize];
  UnscrambleVariantName(name);
  const char* variant = std::getenv(name);
  if (variant == nullptr) variant = "";
  const std::size_t variantLength = std::strlen(variant);
  if (variantLength > kMaxVariant) return HashStatus::kVariantTooLong;

  // "variant|salt": the first checksum.
  char work[kWorkSize];
  std::memcpy(work, variant, variantLength);
  work[variantLength] = '|';
  std::memcpy(work + variantLength + 1, kSalt, sizeof kSalt);
  work[variantLength + 1 + sizeof kSalt] = '\0';
  const std::uint32_t first =
      KitUpdateCrc32(kCrc32Start, work, static_cast<std::uint32_t>(std::strlen(work)));

  // "PASSWORD|FIRST", upper-cased; the second checksum takes the password's bytes alone.
  std::memcpy(work, password, length);
  work[length] = '|';
  WriteHex8(work + length + 1, first);
  work[length + 9] = '\0';
  UpperCase(work);
  const std::uint32_t second = KitUpdateCrc32(first, work, static_cast<std::uint32_t>(length));

  WriteHex8(hash, second);
  hash[8] = '\0';
  return HashStatus::kDone;
}

}  // namespace digestor
