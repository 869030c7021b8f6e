#pragma once
// twyn's exit code is the command's return code; these are the values twyn itself decides.

namespace twyn {

inline constexpr int kExitUsage = 255;          // wrong command line
inline constexpr int kExitCommandSignalled = 99;  // the shell was ended by a signal
inline constexpr int kExitCannotStart = -1;     // the shell could not be started (status 255)

}  // namespace twyn
