// SPDX-License-Identifier: MIT
#pragma once
// twyn's exit code is the command's return code; these are the values twyn itself decides.

namespace twyn {

enum ExitCode : int {
  kExitCommandSignalled = 99,  // the shell was ended by a signal
  kExitCannotStart = 255,      // the shell could not be started
  kExitUsage = 255,            // wrong command line: the usage report, nothing run
};

}  // namespace twyn
