// SPDX-License-Identifier: MIT
#pragma once
// How a stage tells `main` whether the run goes on: a stage that may end the run returns an
// exit code, or kGoOn when the next stage should run. No program uses -1 as an exit code.

namespace tool {

inline constexpr int kGoOn = -1;

}  // namespace tool
