#pragma once
// DIGESTOR's exit codes, on which make files and scripts act.

namespace digestor {

enum ExitCode : int {
  kTemplateDone = 0,        // template mode read the whole input file
  kCannotOpenInput = 82,    // template mode: the input file cannot be opened
  kPasswordShown = 100,     // single-password mode printed its report
  kReadError = 155,         // template mode: reading the input file failed
  kBadCommandLine = 255,    // no password, or "@file" without exactly one template
  // Refusals of texts that do not fit; nothing is computed from a cut text.
  kTextTooLong = 70,        // a password or field over 190 characters
  kVariantTooLong = 71,     // the variant text over 189 characters
  kLineTooLong = 72,        // an expanded line over 1000 characters
  kHiddenTooLong = 73,      // an escaped hidden form over 1000 characters
  kWriteFailed = 74,        // standard output could not be written
};

}  // namespace digestor
