// SPDX-License-Identifier: MIT
#pragma once
// For Run::beforeExec: standard output becomes a pipe whose reading end is already closed,
// with SIGPIPE at its default, so that every write of the program meets a closed pipe.
#include <csignal>

#include <unistd.h>

namespace kittest {

inline void CloseStdoutPipe() {
  int ends[2];
  if (pipe(ends) != 0) _exit(125);
  close(ends[0]);
  dup2(ends[1], 1);
  close(ends[1]);
  std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace kittest
