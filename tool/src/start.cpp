// SPDX-License-Identifier: MIT
#include "tool/start.hpp"

#include "tool/file_size_signal.hpp"
#include "tool/standard_descriptors.hpp"

namespace tool {

// Runs the two start-up steps in turn, descriptors first; neither returns a result.
void StartProgram() {
  GuardStandardDescriptors();
  IgnoreFileSizeSignal();
}

}  // namespace tool
