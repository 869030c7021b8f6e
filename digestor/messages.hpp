// SPDX-License-Identifier: MIT
#pragma once
// Every text DIGESTOR prints, word for word, in one place.

namespace digestor::messages {

// Goes into the report's first line; the tests spell the number out, so a change here must be made
// there too.
inline constexpr const char* kVersion = "94.245";

// Takes three strings in this order: version, upper-cased password, hash text. RunSinglePassword
// sizes its buffer for this text, so a longer layout needs more room there.
inline constexpr const char* kReport =
    "DIGESTOR Version %s\n~~~~~~~~~~~~~~~~~~~~~~~\nPASSWORD = \"%s\"\nHASH     = %s\n";

inline constexpr const char* kNoPassword = "ERROR: No password specified!\a\a\n";
inline constexpr const char* kNoTemplate = "ERROR: No output line format specified!\a\a\n";
inline constexpr const char* kCannotOpen = "ERROR: Can open the input file \"%s\"\a\a\n\n";
inline constexpr const char* kReadError = "ERROR: Read error on line %d of \"%s\"\a\a\n\n";

// Refusals of texts that do not fit their buffers.
inline constexpr const char* kPasswordTooLong =
    "ERROR: The password is longer than 190 characters!\a\a\n";
inline constexpr const char* kVariantTooLong =
    "ERROR: The variant text is longer than 189 characters!\a\a\n";
// Takes the field number before the line number; MakeValues adds one to its index, so fields run
// from 1 to 5.
inline constexpr const char* kFieldTooLong =
    "ERROR: Field %d on line %d of \"%s\" is longer than 190 characters\a\a\n\n";
inline constexpr const char* kVariantTooLongAt =
    "ERROR: The variant text is longer than 189 characters (line %d of \"%s\")\a\a\n\n";
inline constexpr const char* kInputLineTooLong =
    "ERROR: Line %d of \"%s\" is longer than 1000 characters\a\a\n\n";
inline constexpr const char* kLineTooLong =
    "ERROR: The expanded line for line %d of \"%s\" is longer than 1000 characters\a\a\n\n";
inline constexpr const char* kHiddenTooLong =
    "ERROR: The hidden form of field %d on line %d of \"%s\" is longer than 1000 "
    "characters\a\a\n\n";
// Takes the strerror text of the failed write.
inline constexpr const char* kWriteFailed = "ERROR: Cannot write standard output: %s\a\a\n";

}  // namespace digestor::messages
