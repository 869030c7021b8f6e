// SPDX-License-Identifier: MIT
#pragma once
// QUOTIDIA's command line: the number, and optionally the day, the month and the year.

namespace quotidia {

struct CommandLine {
  int number = 0;
  bool today = true;                 // one argument: the date is today's
  int day = 0, month = 0, year = 0;  // the given date, or today's once it has been read
};

// Checks the arguments in order and fills `commandLine`. Returns tool::kGoOn, or the code of
// the first check that failed, whose fail message has been printed.
int ParseCommandLine(int argc, char** argv, CommandLine& commandLine);

}  // namespace quotidia
