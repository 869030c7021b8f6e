/*
 * Sends standard output through one large buffer and remembers the first failure in g_failed. From
 * then on every write and the final flush return false at once, so the message appears a single
 * time. StartOutput must run before the first write, because setvbuf has to precede other
 * operations on the stream.
 */
#include "output.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "messages.hpp"

namespace digestor {
namespace {

// Static, because stdio goes on using it until the stream is closed at exit.
char g_buffer[1 << 16];
bool g_failed = false;

bool Failed() {
  if (!g_failed) messages::Report(messages::kWriteFailed, std::strerror(errno));
  g_failed = true;
  return false;
}

}  // namespace

void StartOutput() {
  std::signal(SIGPIPE, SIG_IGN);
  std::setvbuf(stdout, g_buffer, _IOFBF, sizeof g_buffer);
}

bool WriteOutput(const char* bytes, std::size_t count) {
  if (g_failed) return false;
  if (std::fwrite(bytes, 1, count, stdout) != count) return Failed();
  return true;
}

bool FinishOutput() {
  if (g_failed) return false;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Failed();
  return true;
}

}  // namespace digestor
