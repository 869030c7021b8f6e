// SPDX-License-Identifier: MIT
#pragma once
// Runs the command line as /bin/sh -c CommandLine with twyn's environment and its handles 1
// and 2 as they are when it starts; a handle among 0 to 2 that was closed when twyn started
// is closed for the command. Like system(3), twyn ignores SIGINT and SIGQUIT while the
// command runs; SIGTERM and SIGHUP sent to twyn are passed on to the shell, and twyn then
// finishes as usual. The command gets the dispositions (SIGXFSZ's among them, which every
// program ignores for itself) and the signal mask twyn was started with, except SIGCHLD,
// which twyn sets to its default for itself.
#include <csignal>
#include <string>

#include <sys/types.h>

namespace twyn {

// The dispositions twyn was started with, of the signals that twyn sets for its own sake,
// and its signal mask.
struct InitialSignals {
  struct sigaction brokenPipe {};
  struct sigaction interrupt {};
  struct sigaction quit {};
  sigset_t mask{};
};

// Sets SIGCHLD to its default, records the initial signals, then holds SIGTERM, SIGHUP and
// SIGCHLD blocked, so that WaitCommand takes them in turn. Call before twyn changes any
// disposition and before the reader thread starts (it inherits the mask).
InitialSignals TakeOverSignals();

struct CommandRun {
  pid_t pid = -1;  // -1: the shell could not be started
};

CommandRun StartCommand(const std::string& commandLine, const InitialSignals& initial);

// Waits for the shell, passing SIGTERM and SIGHUP on to it: its exit code,
// kExitCommandSignalled when a signal ended it, kExitCannotStart when it was never started.
// Restores SIGINT and SIGQUIT.
int WaitCommand(const CommandRun& run, const InitialSignals& initial);

}  // namespace twyn
