// SPDX-License-Identifier: MIT
#include "process.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program in a forked child with its standard streams on pipes, files or /dev/null, then
// feeds its input and collects its output in one poll loop. Argument and environment strings are
// built before the fork, so the child has only to set itself up and call execve. The same loop
// reaps the child and enforces the timeout; the wait status is decoded into the Result last.
extern char** environ;

namespace kittest {
namespace {

using Clock = std::chrono::steady_clock;

// The map holds one value per name, so an entry of run.env replaces the inherited one instead of
// standing beside it.
std::vector<std::string> Environment(const Run& run) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : run.env) {
    if (value) {
      vars[name] = *value;
    } else {
      vars.erase(name);
    }
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

// The pointers lead into `texts`, which must outlive them unchanged; the closing null is the end
// mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// Close-on-exec keeps the original pipe ends out of the program, while the copies dup2 puts on 0,
// 1 and 2 stay open across exec.
void Pipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// In the child: put `path` (or the pipe end) on `target`.
void Attach(const std::string& path, int pipeEnd, int target, int flags) {
  if (!path.empty()) {
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) _exit(126);
    dup2(fd, target);
    close(fd);
  } else {
    dup2(pipeEnd, target);
  }
}

}  // namespace

bool UnderValgrind() {
  const char* flag = std::getenv("KITTEST_VALGRIND");
  return flag != nullptr && *flag != '\0';
}

bool PreloadWorks() { return KITTEST_PRELOAD_WORKS != 0 && !UnderValgrind(); }

Result RunProgram(const std::string& program, const Run& run) {
  // Writing to a program that has closed its input must return EPIPE, not kill the test process.
  static const bool ignoredPipeSignal = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignoredPipeSignal;

  std::vector<std::string> argTexts;
  if (UnderValgrind()) {
    argTexts = {"/usr/bin/valgrind",
                "--quiet",
                "--error-exitcode=97",
                "--leak-check=full",
                "--errors-for-leak-kinds=definite",
                "--child-silent-after-fork=yes"};
  }
  argTexts.push_back(program);
  argTexts.insert(argTexts.end(), run.args.begin(), run.args.end());
  std::vector<std::string> envTexts = Environment(run);
  std::vector<char*> argv = Pointers(argTexts);
  std::vector<char*> envp = Pointers(envTexts);

  int in[2], out[2], err[2];
  Pipe(in);
  Pipe(out);
  Pipe(err);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // An ignored signal and the signal mask both survive exec, so they are reset here, ahead of
    // beforeExec, which may still change them.
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (run.noInput) {
      Attach("/dev/null", -1, 0, O_RDONLY);
    } else {
      dup2(in[0], 0);
    }
    Attach(run.stdoutPath, out[1], 1, O_WRONLY | O_CREAT | O_TRUNC);
    Attach(run.stderrPath, err[1], 2, O_WRONLY | O_CREAT | O_TRUNC);
    if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
    if (run.beforeExec) run.beforeExec();
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held out[1] or err[1] open, its reads would never see end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);

  Result result;
  std::size_t written = 0;
  int inFd = in[1];
  if (run.noInput || run.input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    // A blocking write of a large input could hang while the program itself waits for its output
    // to be read.
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  int outFd = out[0];
  int errFd = err[0];
  int status = 0;
  bool exited = false;
  Clock::time_point exitedAt;
  const auto deadline = start + std::chrono::seconds(run.timeoutSeconds);

  while (true) {
    if (!exited) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        exited = true;
        exitedAt = Clock::now();
        result.seconds = std::chrono::duration<double>(exitedAt - start).count();
      }
    }
    if (outFd < 0 && errFd < 0 && exited) break;
    // A process that the program left behind may hold the streams open: stop listening
    // shortly after the program itself has ended.
    if (exited && Clock::now() - exitedAt > std::chrono::milliseconds(300)) break;
    // The kill does not leave the loop: a later pass reaps the child and drains what it had
    // written.
    if (!exited && Clock::now() > deadline) {
      kill(pid, SIGKILL);
      result.timedOut = true;
    }
    pollfd fds[3];
    int n = 0;
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    // Both output streams are closed but the program still runs, so the loop naps before asking
    // waitpid again.
    if (n == 0) {
      usleep(2000);
      continue;
    }
    // The 20 ms limit brings the loop back to the exit and deadline checks even when no stream
    // stirs.
    if (poll(fds, static_cast<nfds_t>(n), 20) < 0 && errno != EINTR) break;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd) {
        const ssize_t w = write(inFd, run.input.data() + written, run.input.size() - written);
        if (w > 0) written += static_cast<std::size_t>(w);
        // After a real write error, such as EPIPE, the rest of the input counts as written, so the
        // pipe is closed below.
        if (w < 0 && errno != EAGAIN) written = run.input.size();
        if (written == run.input.size()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      char buffer[65536];
      const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
      std::string& sink = fds[i].fd == outFd ? result.out : result.err;
      if (r > 0) {
        sink.append(buffer, static_cast<std::size_t>(r));
      } else if (r == 0 || errno != EINTR) {
        // Setting the descriptor to -1 drops it from the next poll and lets the loop reach its
        // normal end.
        close(fds[i].fd);
        (fds[i].fd == outFd ? outFd : errFd) = -1;
      }
    }
  }
  for (int fd : {inFd, outFd, errFd}) {
    if (fd >= 0) close(fd);
  }
  // Reached when poll failed before the child was reaped.
  if (!exited) {
    waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace kittest
