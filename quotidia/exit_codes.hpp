// SPDX-License-Identifier: MIT
#pragma once
// QUOTIDIA's exit codes, on which scripts act.

namespace quotidia {

enum ExitCode : int {
  kExitSuffixShown = 0,           // the result line was printed
  kExitWrongArgumentCount = 169,  // not 1 or 4 arguments
  kExitBadNumber = 174,           // not a whole decimal number from 1000 to 9999
  kExitBadDay = 182,              // not a whole decimal number from 1 to 31
  kExitBadMonth = 187,            // not a whole decimal number from 1 to 12
  kExitBadYear = 192,             // not a whole decimal number from 94 to 99
  kExitNoDate = 200,              // today's date cannot be read
  kExitVariantTooLong = 205,      // the variant text is over 193 characters
  kExitWriteFailed = 210,         // standard output could not be written
};

}  // namespace quotidia
