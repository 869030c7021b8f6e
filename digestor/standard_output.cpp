// SPDX-License-Identifier: MIT
#include "standard_output.hpp"

#include <cstring>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace digestor {
namespace {

// Receives the error number as an argument, so it does not depend on errno still being intact.
void ReportWriteFailure(int error) { tool::Say(messages::kWriteFailed, std::strerror(error)); }

}  // namespace

void StartStandardOutput() { tool::StartOutput(tool::Buffering::kFull, ReportWriteFailure); }

int FinishStandardOutput(int code) {
  const bool success = code == kExitTemplateDone || code == kExitPasswordShown;
  // The flush stands first in the condition so that it also runs after a refusal, whose own exit
  // code is then kept.
  if (!tool::FlushOutput() && success) return kExitWriteFailed;
  return code;
}

}  // namespace digestor
