// SPDX-License-Identifier: MIT
#pragma once
// The one runner of every program test: a built program, run as a user would run it, in a
// scratch directory of its own.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "process.hpp"
#include "scratch_dir.hpp"
#include "traced_writes.hpp"

namespace kittest {

class ProgramRunner {
 public:
  using Env = std::map<std::string, std::optional<std::string>>;

  // `env` holds what every run of the program sets or unsets (nullopt), such as its own
  // variables, so that the test's environment cannot leak into it.
  explicit ProgramRunner(std::string program, Env env = {});

  // Runs the program with `args` in the scratch directory (unless `run` names another);
  // standard input is /dev/null unless `run` gives some. The settings of `run` win over the
  // fixed environment.
  Result Run(std::vector<std::string> args, kittest::Run run = {}) const;
  // The same run under strace (traced_writes.hpp), its trace in the scratch directory.
  Traced RunTraced(std::vector<std::string> args, kittest::Run run = {}) const;

  const ScratchDir& dir() const { return dir_; }
  const std::string& program() const { return program_; }

 private:
  kittest::Run Prepared(std::vector<std::string> args, kittest::Run run) const;

  std::string program_;
  Env env_;
  ScratchDir dir_;
};

}  // namespace kittest
