// SPDX-License-Identifier: MIT
#include "tool/output.hpp"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>

namespace tool {
namespace {

// Passes output to stdout until the first failure: the write and flush functions return false at
// once when g_failed is set, and Failed sets it for good. StartOutput belongs before the first
// write, since setvbuf must precede other operations on the stream.
char g_buffer[1 << 16];
bool g_failed = false;
OutputFailureReporter g_reporter = nullptr;

bool Failed() {
  // Taken first, before another call can change errno.
  const int error = errno;
  if (!g_failed) {
    g_failed = true;  // before the report, whose own flush must not report again
    if (g_reporter != nullptr) g_reporter(error);
  }
  return false;
}

}  // namespace

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void StartOutput(Buffering buffering, OutputFailureReporter reporter) {
  IgnoreBrokenPipes();
  g_reporter = reporter;
  // The buffer is static because stdout still uses it when it is flushed at exit.
  if (buffering == Buffering::kFull) std::setvbuf(stdout, g_buffer, _IOFBF, sizeof g_buffer);
  else std::setvbuf(stdout, nullptr, _IONBF, 0);
}

bool WriteOutput(const char* bytes, std::size_t count) {
  if (g_failed) return false;
  if (std::fwrite(bytes, 1, count, stdout) != count) return Failed();
  return true;
}

bool PrintOutput(const char* format, ...) {
  if (g_failed) return false;
  va_list args;
  va_start(args, format);
  const int printed = std::vfprintf(stdout, format, args);
  va_end(args);
  if (printed < 0) return Failed();
  return true;
}

bool FlushOutput() {
  if (g_failed) return false;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Failed();
  return true;
}

bool OutputFailed() { return g_failed; }

}  // namespace tool
