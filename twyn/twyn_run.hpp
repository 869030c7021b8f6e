#pragma once
// Runs the built twyn in a scratch directory, as a make file would.
#include <string>
#include <utility>
#include <vector>

#include "process.hpp"
#include "scratch_dir.hpp"

namespace twyn::test {

inline kittest::Result RunTwyn(const kittest::ScratchDir& dir, std::vector<std::string> args,
                               kittest::Run run = {}) {
  run.args = std::move(args);
  run.cwd = dir.path().string();
  if (run.input.empty()) run.noInput = true;
  return kittest::RunProgram(TWYN_PATH, run);
}

// How many times `part` occurs in `text`.
inline int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace twyn::test
