// SPDX-License-Identifier: MIT
#pragma once
// QUOTIDIA's command line: the number, and optionally the day, the month and the year.

namespace quotidia {

struct Request {
  // tool::kGoOn when the arguments are right and the suffix should be computed; else the
  // code of the first check that failed, whose fail message has been printed.
  int code;
  int number = 0;
  bool today = true;  // one argument: the date is today's
  int day = 0, month = 0, year = 0;
};

// Checks the arguments in order.
Request ParseCommandLine(int argc, char** argv);

}  // namespace quotidia
