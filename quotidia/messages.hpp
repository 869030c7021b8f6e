// SPDX-License-Identifier: MIT
#pragma once
// Every text QUOTIDIA prints, word for word, in one place.

namespace quotidia::messages {

// Fills the %s of the banner.
inline constexpr const char* kVersion = "95.200";

inline constexpr const char* kBanner =
    "[]----------------------------------------------------------------[]\n"
    "| QUOTIDIA.EXE Version %s (Calculates 4 digit password suffix) |\n"
    "[]----------------------------------------------------------------[]\n\n\n";

// Day, month, year, suffix and note, as in "01/02/95 : 0042". The last two %s touch, so the note
// brings its own leading blank.
inline constexpr const char* kResult = "%02d/%02d/%02d : %s%s\n";
inline constexpr const char* kVariantApplied = " (varient applied)";

inline constexpr const char* kSorry = "QUOTIDIA: Sorry, can't complete (%d)\a\n";
// %lu requires an unsigned long argument.
inline constexpr const char* kNoDate = "QUOTIDIA: DosGetDateTime() failed, DOS RC = %lu\a\n";
// The 193 is written out here and must change together with kMaxVariant in the calculation.
inline constexpr const char* kVariantTooLong =
    "QUOTIDIA: The variant text is longer than 193 characters\a\n";
inline constexpr const char* kWriteFailed = "QUOTIDIA: Cannot write standard output: %s\a\n";

}  // namespace quotidia::messages
