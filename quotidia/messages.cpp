/*
 * Formats printf-style messages onto standard error; the fail routine also hands its code back to
 * the caller.
 */
#include "messages.hpp"

#include <cstdarg>
#include <cstdio>

namespace quotidia::messages {

void Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

int Fail(int code) {
  Report(kSorry, code);
  return code;
}

}  // namespace quotidia::messages
