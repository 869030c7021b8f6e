// SPDX-License-Identifier: MIT
#include "standard_output.hpp"

#include <cstdio>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace texweave {

void StartStandardOutput() {
  // The first failure is reported once, at the end of the run (FinishStandardOutput).
  tool::StartOutput(tool::Buffering::kNone, nullptr);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

int FinishStandardOutput(int code) {
  if (!tool::OutputFailed()) return code;
  tool::Say("%s", messages::kWriteErrorStdout);
  // A run that has failed already keeps its own code; only success gives way to the write error.
  return code == kExitSuccess ? kExitInOutError : code;
}

}  // namespace texweave
