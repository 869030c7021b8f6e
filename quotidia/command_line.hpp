#pragma once
// QUOTIDIA's command line: the number, and optionally the day, the month and the year.

namespace quotidia {

struct Request {
  int number = 0;
  bool today = true;  // one argument: the date is today's
  int day = 0, month = 0, year = 0;
};

inline constexpr int kGoOn = -1;  // the arguments are right: compute the suffix

// Checks the arguments in order and fills `request`; returns kGoOn, or the code of the first
// check that fails (after the fail message).
int ParseCommandLine(int argc, char** argv, Request& request);

}  // namespace quotidia
