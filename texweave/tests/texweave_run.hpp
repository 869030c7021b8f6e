// SPDX-License-Identifier: MIT
#pragma once
// Runs the built texweave on fixture files in its scratch directory, through
// kittest::ProgramRunner, and hands back what a test compares: the exit code, both streams
// (the banner taken off standard error) and the output file.
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "program_runner.hpp"
#include "resource_limits.hpp"

namespace texweave_test {

inline const std::string kBanner =
    "[]--------------------------------------------------[]\n"
    "| TEXWEAVE.EXE, version 96.235 (Search/Replace text) |\n"
    "[]--------------------------------------------------[]\n"
    "\n";

struct Outcome {
  int code = -1;
  int signal = 0;                   // the signal that ended the run, else 0
  std::string out;                  // standard output
  std::string err;                  // standard error, the banner taken off when it leads
  std::optional<std::string> file;  // the output file "out", when it exists
};

// The totals line as the summary prints it for the input file "in".
inline std::string Totals(const std::string& changes, const std::string& processed,
                          const std::string& read) {
  return changes + " changes made to in.  " + processed + " lines out of " + read +
         " processed.\n\n";
}

class Texweave {
 public:
  using Env = kittest::ProgramRunner::Env;

  // Writes the changes file "ch" and the input "in", runs texweave ch in out [options].
  Outcome Run(const std::string& changes, const std::string& input,
              std::vector<std::string> options = {}, Env env = {}) {
    dir().Write("ch", changes);
    dir().Write("in", input);
    std::vector<std::string> args = {"ch", "in", "out"};
    args.insert(args.end(), options.begin(), options.end());
    return RunArgs(args, std::move(env));
  }

  // Runs texweave ch in out with no more than `bytes` of address space.
  Outcome RunWithAddressLimit(rlim_t bytes) {
    kittest::Run run;
    run.beforeExec = kittest::LimitResource(RLIMIT_AS, bytes);
    return RunWith({"ch", "in", "out"}, std::move(run));
  }

  Outcome RunArgs(std::vector<std::string> args, Env env = {}) {
    kittest::Run run;
    run.env = std::move(env);
    return RunWith(std::move(args), std::move(run));
  }

  // Runs with `args` and the settings of `run` (limits, redirections, environment).
  Outcome RunWith(std::vector<std::string> args, kittest::Run run) {
    std::remove((dir() / "out").c_str());
    const kittest::Result result = runner_.Run(std::move(args), std::move(run));
    Outcome outcome;
    outcome.code = result.exitCode;
    outcome.signal = result.signal;
    outcome.out = result.out;
    outcome.err = result.err;
    if (outcome.err.starts_with(kBanner)) outcome.err.erase(0, kBanner.size());
    else outcome.err.insert(0, "(no banner) ");
    if (kittest::FileExists(dir() / "out")) outcome.file = kittest::ReadFile(dir() / "out");
    return outcome;
  }

  const kittest::ScratchDir& dir() const { return runner_.dir(); }
  const kittest::ProgramRunner& runner() const { return runner_; }

 private:
  kittest::ProgramRunner runner_{
      TEXWEAVE_PATH, {{"TEXWEAVE_DEBUG", std::nullopt}, {"SOURCE_DATE_EPOCH", std::nullopt}}};
};

}  // namespace texweave_test
