/*
 * Prints a printf-style message on standard error, flushing standard output first so that text
 * printed earlier appears before it.
 */
#include "messages.hpp"

#include <cstdarg>
#include <cstdio>

namespace digestor::messages {

void Report(const char* format, ...) {
  std::fflush(stdout);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

}  // namespace digestor::messages
