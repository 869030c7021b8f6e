#pragma once
// QUOTIDIA's exit codes, on which scripts act.

namespace quotidia {

enum ExitCode : int {
  kSuffixShown = 0,
  kWrongArgumentCount = 169,  // not 1 or 4 arguments
  kBadNumber = 174,           // not a whole decimal number from 1000 to 9999
  kBadDay = 182,              // not a whole decimal number from 1 to 31
  kBadMonth = 187,            // not a whole decimal number from 1 to 12
  kBadYear = 192,             // not a whole decimal number from 94 to 99
  kNoDate = 200,              // today's date cannot be read
  kVariantTooLong = 205,      // the variant text is over 193 characters
  kWriteFailed = 210,         // standard output could not be written
};

}  // namespace quotidia
