#pragma once
// The hash of a password: a CRC-32 over the variant text and the salt, chained into a CRC-32
// over the upper-cased password, shown as eight upper-case hex digits.

namespace digestor {

enum class HashStatus {
  kDone,
  kPasswordTooLong,  // over 190 characters: it would not fit the work buffer
  kVariantTooLong,   // the variant text is over 189 characters
};

inline constexpr int kHashTextSize = 9;  // eight hex digits and NUL

// Writes the hash text of `password` (not changed) into `hash`. The variant variable is
// looked up afresh on every call; unset and empty give the same hash. A text that does not
// fit is refused: `hash` is then left alone.
HashStatus HashPassword(const char* password, char (&hash)[kHashTextSize]);

// Upper-cases `text` in place: the letters a to z become A to Z, other bytes stay.
void UpperCase(char* text);

}  // namespace digestor
