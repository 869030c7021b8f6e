#include "command_line.hpp"

#include <cstdlib>

#include "exit_codes.hpp"
#include "messages.hpp"

namespace quotidia {
namespace {

// A whole decimal argument (strtoul: leading blanks and a sign are read, nothing may follow)
// from `low` to `high`.
bool Whole(const char* text, unsigned long low, unsigned long high, int& out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (*end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, Request& request) {
  if (argc != 2 && argc != 5) return messages::Fail(kWrongArgumentCount);
  if (!Whole(argv[1], 1000, 9999, request.number)) return messages::Fail(kBadNumber);
  if (argc == 2) return kGoOn;
  request.today = false;
  if (!Whole(argv[2], 1, 31, request.day)) return messages::Fail(kBadDay);
  if (!Whole(argv[3], 1, 12, request.month)) return messages::Fail(kBadMonth);
  if (!Whole(argv[4], 94, 99, request.year)) return messages::Fail(kBadYear);
  return kGoOn;
}

}  // namespace quotidia
