#include "run_command.hpp"

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>

#include "exit_codes.hpp"

extern char** environ;

namespace twyn {
namespace {

void Ignore(int signal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(signal, &ignore, nullptr);
}

// The command starts with the default action for each signal that twyn ignores only for its
// own sake; one that twyn was started with ignored stays ignored.
void AddDefault(sigset_t& set, int signal, const struct sigaction& initial) {
  if (initial.sa_handler != SIG_IGN) sigaddset(&set, signal);
}

}  // namespace

InitialSignals RecordInitialSignals() {
  InitialSignals initial;
  sigaction(SIGPIPE, nullptr, &initial.brokenPipe);
  sigaction(SIGINT, nullptr, &initial.interrupt);
  sigaction(SIGQUIT, nullptr, &initial.quit);
  return initial;
}

CommandRun StartCommand(const std::string& commandLine, const InitialSignals& initial) {
  Ignore(SIGINT);
  Ignore(SIGQUIT);

  sigset_t defaults;
  sigemptyset(&defaults);
  AddDefault(defaults, SIGPIPE, initial.brokenPipe);
  AddDefault(defaults, SIGINT, initial.interrupt);
  AddDefault(defaults, SIGQUIT, initial.quit);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  char shell[] = "sh";
  char runOne[] = "-c";
  char* argv[] = {shell, runOne, const_cast<char*>(commandLine.c_str()), nullptr};
  CommandRun run;
  if (posix_spawn(&run.pid, "/bin/sh", nullptr, &attributes, argv, environ) != 0) run.pid = -1;
  posix_spawnattr_destroy(&attributes);
  return run;
}

int WaitCommand(const CommandRun& run, const InitialSignals& initial) {
  int result = kExitCannotStart;
  if (run.pid > 0) {
    int status = 0;
    pid_t done;
    while ((done = waitpid(run.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (done == run.pid && WIFEXITED(status)) {
      result = WEXITSTATUS(status);
    } else if (done == run.pid) {
      result = kExitCommandSignalled;
    }
  }
  sigaction(SIGINT, &initial.interrupt, nullptr);
  sigaction(SIGQUIT, &initial.quit, nullptr);
  return result;
}

}  // namespace twyn
