// SPDX-License-Identifier: MIT
#pragma once
// TEXWEAVE's exit codes; the table counts down from 255.

namespace texweave {

enum ExitCode : int {
  kExitSuccess = 0,               // the whole input was copied
  kExitBadSourceDateEpoch = 247,  // SOURCE_DATE_EPOCH is no whole number, or out of range
  kExitInOutError = 248,          // read error on the input, write error on an output
  kExitNoMemory = 249,            // a counted allocation for the change list failed
  kExitNoDefinitions = 250,       // the changes file defines nothing
  kExitChangesReadError = 251,    // read error on the changes file
  kExitBadDefinition = 252,       // a line of the changes file is invalid or badly formatted
  kExitNoChangesFile = 253,       // the changes file cannot be opened
  kExitCannotOpen = 254,          // the input or the output file cannot be opened
  kExitUsage = 255,               // too few arguments, or an unknown option
  kExitOutOfMemory = 255,         // no memory for a line or a table (as KITLIB's allocation)
};

}  // namespace texweave
