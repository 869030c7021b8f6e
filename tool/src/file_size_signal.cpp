// SPDX-License-Identifier: MIT
#include "tool/file_size_signal.hpp"

#include <csignal>

namespace tool {
namespace {

// Sets SIGXFSZ to ignored and keeps, from the action sigaction hands back, whether it was so
// before; a second call would record its own setting.
bool g_ignoredAtStart = false;

}  // namespace

void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction initial {};
  if (sigaction(SIGXFSZ, &ignore, &initial) == 0) g_ignoredAtStart = initial.sa_handler == SIG_IGN;
}

bool FileSizeSignalIgnoredAtStart() { return g_ignoredAtStart; }

}  // namespace tool
