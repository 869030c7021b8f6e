// SPDX-License-Identifier: MIT
#pragma once
// DIGESTOR's exit codes, on which make files and scripts act.

namespace digestor {

enum ExitCode : int {
  kExitTemplateDone = 0,       // template mode read the whole input file
  kExitTextTooLong = 70,       // a password or field over 190 characters
  kExitVariantTooLong = 71,    // the variant text over 189 characters
  kExitLineTooLong = 72,       // an expanded line over 1000 characters
  kExitHiddenTooLong = 73,     // an escaped hidden form over 1000 characters
  kExitWriteFailed = 74,       // standard output could not be written
  kExitInputLineTooLong = 75,  // template mode: a copy or data line over 1000 characters
  kExitCannotOpenInput = 82,   // template mode: the input file cannot be opened
  kExitPasswordShown = 100,    // single-password mode printed its report
  kExitReadError = 155,        // template mode: reading the input file failed
  kExitBadCommandLine = 255,   // no password, or "@file" without exactly one template
};

}  // namespace digestor
