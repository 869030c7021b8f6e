#pragma once
// Runs the command line as /bin/sh -c CommandLine with twyn's environment and its handles 1
// and 2 as they are when it starts. Like system(3), twyn ignores SIGINT and SIGQUIT while
// the command runs; the command gets the dispositions twyn was started with.
#include <csignal>
#include <string>

#include <sys/types.h>

namespace twyn {

// The dispositions twyn was started with, of the signals that twyn sets for its own sake.
struct InitialSignals {
  struct sigaction brokenPipe {};
  struct sigaction interrupt {};
  struct sigaction quit {};
};

// Call before twyn changes any of them.
InitialSignals RecordInitialSignals();

struct CommandRun {
  pid_t pid = -1;  // -1: the shell could not be started
};

CommandRun StartCommand(const std::string& commandLine, const InitialSignals& initial);

// Waits for the shell: its exit code, kExitCommandSignalled when a signal ended it,
// kExitCannotStart when it was never started. Restores SIGINT and SIGQUIT.
int WaitCommand(const CommandRun& run, const InitialSignals& initial);

}  // namespace twyn
