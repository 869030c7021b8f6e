// SPDX-License-Identifier: MIT
#include "tool/output.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "tool/say.hpp"

namespace tool {
namespace {

constexpr std::size_t kPipeBlock = 4096;  // PIPE_BUF on Linux

char g_buffer[1 << 16];
std::size_t g_block = 0;  // how much of g_buffer a block may fill; 0 when unbuffered
std::size_t g_held = 0;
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

bool WriteOut(const char* bytes, std::size_t count) {
  return WriteAll(STDOUT_FILENO, bytes, count) || Failed();
}

// Writes the held bytes up to their last line end, or all of them when they hold none, and
// keeps the rest at the front.
bool WriteHeldLines() {
  const void* lastEnd = memrchr(g_buffer, '\n', g_held);
  const std::size_t lines =
      lastEnd != nullptr
          ? static_cast<std::size_t>(static_cast<const char*>(lastEnd) - g_buffer) + 1
          : g_held;
  if (!WriteOut(g_buffer, lines)) return false;
  g_held -= lines;
  std::memmove(g_buffer, g_buffer + lines, g_held);
  return true;
}

bool IsPipe(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

}  // namespace

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void StartOutput(Buffering buffering, OutputFailureReporter reporter) {
  IgnoreBrokenPipes();
  g_reporter = reporter;
  g_failed = false;
  g_held = 0;
  if (buffering == Buffering::kNone) g_block = 0;
  else g_block = IsPipe(STDOUT_FILENO) ? kPipeBlock : sizeof g_buffer;
}

bool WriteOutput(const char* bytes, std::size_t count) {
  if (g_failed) return false;
  if (g_block == 0) return WriteOut(bytes, count);
  while (count > g_block - g_held) {
    const std::size_t part = g_block - g_held;
    std::memcpy(g_buffer + g_held, bytes, part);
    g_held += part;
    bytes += part;
    count -= part;
    if (!WriteHeldLines()) return false;
  }
  std::memcpy(g_buffer + g_held, bytes, count);
  g_held += count;
  return true;
}

bool FlushOutput() {
  if (g_failed) return false;
  if (g_held == 0) return true;
  const bool written = WriteOut(g_buffer, g_held);
  g_held = 0;
  return written;
}

bool OutputFailed() { return g_failed; }

}  // namespace tool
