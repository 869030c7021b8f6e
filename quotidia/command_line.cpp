// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <cctype>
#include <cstdlib>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace quotidia {
namespace {

// A whole decimal argument from `low` to `high`, as strtoul reads it: leading white space
// and a plus sign are taken, nothing may follow. A minus sign is refused: strtoul would
// negate the magnitude in unsigned arithmetic, so "-18446744073709550616" would read as 1000.
bool Whole(const char* text, unsigned long low, unsigned long high, int& out) {
  const char* digits = text;
  while (std::isspace(static_cast<unsigned char>(*digits))) ++digits;
  if (*digits == '-') return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (*end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

// The fail routine: the "Sorry" message with `code`, which is also the exit code.
int Fail(int code) {
  tool::Say(messages::kSorry, code);
  return code;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, CommandLine& commandLine) {
  if (argc != 2 && argc != 5) return Fail(kExitWrongArgumentCount);
  if (!Whole(argv[1], 1000, 9999, commandLine.number)) return Fail(kExitBadNumber);
  if (argc == 2) return tool::kGoOn;
  commandLine.today = false;
  if (!Whole(argv[2], 1, 31, commandLine.day)) return Fail(kExitBadDay);
  if (!Whole(argv[3], 1, 12, commandLine.month)) return Fail(kExitBadMonth);
  if (!Whole(argv[4], 94, 99, commandLine.year)) return Fail(kExitBadYear);
  return tool::kGoOn;
}

}  // namespace quotidia
