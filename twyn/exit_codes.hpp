// SPDX-License-Identifier: MIT
#pragma once
// twyn's exit code is the command's return code; these are the values twyn itself decides.

namespace twyn {

enum ExitCode : int {
  kExitCannotStart = -1,       // the shell could not be started (exit status 255)
  kExitCommandSignalled = 99,  // the shell was ended by a signal
  kExitUsage = 255,            // wrong command line: the usage report, nothing run
};

}  // namespace twyn
