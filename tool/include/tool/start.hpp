// SPDX-License-Identifier: MIT
#pragma once
// What every program does first thing in main, before it opens a file or writes a byte.

namespace tool {

// Guards descriptors 0 to 2 (standard_descriptors.hpp) and ignores SIGXFSZ
// (file_size_signal.hpp).
void StartProgram();

}  // namespace tool
