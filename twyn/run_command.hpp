#pragma once
// Runs the command line as /bin/sh -c CommandLine with twyn's environment and its handles 1
// and 2 as they are when it starts. Like system(3), twyn ignores SIGINT and SIGQUIT while
// the command runs; the command gets the dispositions twyn was started with.
#include <sys/types.h>

namespace twyn {

struct CommandRun {
  pid_t pid = -1;  // -1: the shell could not be started
};

// Call once at start: twyn's own writes to a closed screen must fail, not kill it, while the
// command keeps the SIGPIPE disposition that twyn was given.
void IgnoreBrokenPipes();

CommandRun StartCommand(const char* commandLine);

// Waits for the shell: its exit code, kExitCommandSignalled when a signal ended it,
// kExitCannotStart when it was never started. Restores SIGINT and SIGQUIT.
int WaitCommand(const CommandRun& run);

}  // namespace twyn
