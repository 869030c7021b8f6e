#pragma once
// Runs the built texweave on fixture files in a scratch directory.
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "process.hpp"
#include "scratch_dir.hpp"

namespace texweave_test {

inline const std::string kBanner =
    "[]--------------------------------------------------[]\n"
    "| TEXWEAVE.EXE, version 96.235 (Search/Replace text) |\n"
    "[]--------------------------------------------------[]\n"
    "\n";

struct Outcome {
  int code = -1;
  std::string out;                 // standard output
  std::string err;                 // standard error, the banner taken off when it leads
  std::optional<std::string> file; // the output file, when it exists
};

// The totals line as the summary prints it for the input file "in".
inline std::string Totals(const std::string& changes, const std::string& processed,
                          const std::string& read) {
  return changes + " changes made to in.  " + processed + " lines out of " + read +
         " processed.\n\n";
}

class Texweave {
 public:
  using Env = std::map<std::string, std::optional<std::string>>;

  // Writes the changes file "ch" and the input "in", runs texweave ch in out [options].
  Outcome Run(const std::string& changes, const std::string& input,
              std::vector<std::string> options = {}, Env env = {}) {
    dir_.Write("ch", changes);
    dir_.Write("in", input);
    std::vector<std::string> args = {"ch", "in", "out"};
    args.insert(args.end(), options.begin(), options.end());
    return RunArgs(args, std::move(env));
  }

  // Runs texweave ch in out with no more than `bytes` of address space.
  Outcome RunWithAddressLimit(rlim_t bytes) {
    kittest::Run run;
    run.args = {"ch", "in", "out"};
    run.beforeExec = [bytes] {
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
    };
    return RunWith(std::move(run));
  }

  Outcome RunArgs(std::vector<std::string> args, Env env = {}) {
    kittest::Run run;
    run.args = std::move(args);
    run.env = std::move(env);
    return RunWith(std::move(run));
  }

  const kittest::ScratchDir& dir() const { return dir_; }

 private:
  Outcome RunWith(kittest::Run run) {
    std::remove((dir_ / "out").c_str());
    run.cwd = dir_.path().string();
    run.noInput = true;
    run.env.try_emplace("TEXWEAVE_DEBUG", std::nullopt);
    run.env.try_emplace("SOURCE_DATE_EPOCH", std::nullopt);
    const kittest::Result result = kittest::RunProgram(TEXWEAVE_PATH, run);
    Outcome outcome;
    outcome.code = result.exitCode;
    outcome.out = result.out;
    outcome.err = result.err;
    if (outcome.err.starts_with(kBanner)) outcome.err.erase(0, kBanner.size());
    else outcome.err.insert(0, "(no banner) ");
    if (kittest::FileExists(dir_ / "out")) outcome.file = kittest::ReadFile(dir_ / "out");
    return outcome;
  }

  kittest::ScratchDir dir_;
};

}  // namespace texweave_test
