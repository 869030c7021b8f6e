// SPDX-License-Identifier: MIT
#include "standard_output.hpp"

#include <cstring>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/output.hpp"
#include "tool/say.hpp"

namespace quotidia {
namespace {

// Handed to the output layer as its callback; `error` is an errno value, which strerror turns into
// text.
void ReportWriteFailure(int error) { tool::Say(messages::kWriteFailed, std::strerror(error)); }

}  // namespace

void StartStandardOutput() { tool::StartOutput(tool::Buffering::kFull, ReportWriteFailure); }

int PrintResult(int day, int month, int year, const char* suffix, bool variantApplied) {
  const char* applied = variantApplied ? messages::kVariantApplied : "";
  const bool printed = tool::Line(tool::To::kOutput)
                           .Format(messages::kResult, day, month, year, suffix, applied)
                           .End();
  return printed && tool::FlushOutput() ? kExitSuffixShown : kExitWriteFailed;
}

}  // namespace quotidia
