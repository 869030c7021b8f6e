// SPDX-License-Identifier: MIT
#include "program_runner.hpp"

#include <utility>

namespace kittest {

// Completes a run with the scratch directory, /dev/null as input and the fixed environment where
// it sets none, then passes it to RunProgram.
ProgramRunner::ProgramRunner(std::string program, Env env)
    : program_(std::move(program)), env_(std::move(env)) {}

kittest::Run ProgramRunner::Prepared(std::vector<std::string> args, kittest::Run run) const {
  run.args = std::move(args);
  if (run.cwd.empty()) run.cwd = dir_.path().string();
  if (run.input.empty()) run.noInput = true;
  for (const auto& [name, value] : env_) run.env.try_emplace(name, value);
  return run;
}

Result ProgramRunner::Run(std::vector<std::string> args, kittest::Run run) const {
  return RunProgram(program_, Prepared(std::move(args), std::move(run)));
}

Traced ProgramRunner::RunTraced(std::vector<std::string> args, kittest::Run run) const {
  return kittest::RunTraced(program_, Prepared(std::move(args), std::move(run)),
                            (dir_.path() / "strace.txt").string());
}

}  // namespace kittest
