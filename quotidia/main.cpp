// SPDX-License-Identifier: MIT
// QUOTIDIA: prints the four-digit password suffix of a number for today or a given date.
#include "calculate_suffix.hpp"
#include "command_line.hpp"
#include "exit_codes.hpp"
#include "messages.hpp"
#include "standard_output.hpp"
#include "today.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"
#include "tool/start.hpp"

// The banner comes before the checks, so a refused run shows it too. The first step that returns
// something other than tool::kGoOn sets the exit code.
int main(int argc, char** argv) {
  using namespace quotidia;
  tool::StartProgram();  // before any file is opened
  StartStandardOutput();
  tool::Say(messages::kBanner, messages::kVersion);

  CommandLine commandLine;
  if (const int code = ParseCommandLine(argc, argv, commandLine); code != tool::kGoOn) return code;
  // Today's date goes into the same fields as a given one, so the calculation below does not
  // distinguish the two.
  if (commandLine.today) {
    const int code = ReadToday(commandLine.day, commandLine.month, commandLine.year);
    if (code != tool::kGoOn) return code;
  }

  char suffix[kSuffixSize];
  const SuffixStatus status = CalculateSuffix(commandLine.number, commandLine.day,
                                              commandLine.month, commandLine.year, suffix);
  // `suffix` has not been written in this case, so the program must leave before printing it.
  if (status == SuffixStatus::kVariantTooLong) {
    tool::Say("%s", messages::kVariantTooLong);
    return kExitVariantTooLong;
  }
  return PrintResult(commandLine.day, commandLine.month, commandLine.year, suffix,
                     status == SuffixStatus::kVariantApplied);
}
