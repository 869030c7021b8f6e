// SPDX-License-Identifier: MIT
#include "run_command.hpp"

#include <cerrno>
#include <ctime>

#include <spawn.h>
#include <sys/wait.h>

#include "exit_codes.hpp"
#include "tool/file_size_signal.hpp"
#include "tool/standard_descriptors.hpp"

extern char** environ;

namespace twyn {
namespace {

// How often the wait looks at the shell even when no signal comes.
constexpr long kWaitTickNs = 100'000'000;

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

// The signals that WaitCommand takes: the shell's end and the two that it passes on.
sigset_t WaitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGCHLD);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// A descriptor among 0 to 2 that was closed when twyn started is closed for the command too,
// as it would be under the shell alone: the guard's filler is close-on-exec, but a copy of it
// that was put back on 1 or 2 with dup2 (capture given up) is not.
void CloseFillers(posix_spawn_file_actions_t& actions) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (tool::HoldsClosedFiller(fd)) posix_spawn_file_actions_addclose(&actions, fd);
  }
}

}  // namespace

InitialSignals TakeOverSignals() {
  InitialSignals initial;
  // Started with SIGCHLD ignored, twyn would have its shell reaped by the system before it
  // could learn the shell's exit code. The command gets the default too, which its shell
  // sets up for the processes it starts in any case.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGCHLD, &byDefault, nullptr);
  sigaction(SIGPIPE, nullptr, &initial.brokenPipe);
  sigaction(SIGINT, nullptr, &initial.interrupt);
  sigaction(SIGQUIT, nullptr, &initial.quit);
  const sigset_t waited = WaitedSignals();
  pthread_sigmask(SIG_BLOCK, &waited, &initial.mask);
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
  if (!tool::FileSizeSignalIgnoredAtStart()) sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &initial.mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  CloseFillers(actions);

  char shell[] = "sh";
  char runOne[] = "-c";
  char* argv[] = {shell, runOne, const_cast<char*>(commandLine.c_str()), nullptr};
  CommandRun run;
  if (posix_spawn(&run.pid, "/bin/sh", &actions, &attributes, argv, environ) != 0) run.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return run;
}

int WaitCommand(const CommandRun& run, const InitialSignals& initial) {
  int result = kExitCannotStart;
  if (run.pid > 0) {
    const sigset_t waited = WaitedSignals();
    while (true) {
      int status = 0;
      const pid_t done = waitpid(run.pid, &status, WNOHANG);
      if (done == run.pid) {
        result = WIFEXITED(status) ? WEXITSTATUS(status) : kExitCommandSignalled;
        break;
      }
      if (done < 0 && errno != EINTR) break;
      const timespec tick{0, kWaitTickNs};
      const int signal = sigtimedwait(&waited, nullptr, &tick);
      if (signal == SIGTERM || signal == SIGHUP) kill(run.pid, signal);
    }
  }
  sigaction(SIGINT, &initial.interrupt, nullptr);
  sigaction(SIGQUIT, &initial.quit, nullptr);
  return result;
}

}  // namespace twyn
