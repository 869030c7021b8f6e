// SPDX-License-Identifier: MIT
#pragma once
// A program run under strace, for tests of how its output leaves: which bytes went out in
// which write, to which descriptor, from it and from every process it started.
#include <string>
#include <vector>

#include "process.hpp"

namespace kittest {

struct TracedWrite {
  int fd = -1;
  std::string path;  // what the descriptor names: a file, or "pipe:[N]"
  std::string bytes;
};

struct Traced {
  Result result;
  std::vector<TracedWrite> writes;  // in the order they were made
};

// Why traces cannot be taken here (strace missing, or no tracing under valgrind), else empty.
std::string WhyNoTrace();

// Runs `program` as RunProgram does, under `strace -f`, and returns its result and its
// writes. The trace goes to `tracePath`.
Traced RunTraced(const std::string& program, Run run, const std::string& tracePath);

// The writes to standard output or standard error that end inside a line: a printed line
// leaves in one write, so each ends with its line end, or with the bells of a message.
std::vector<TracedWrite> TornWrites(const std::vector<TracedWrite>& writes);

// Shows writes one to a line, escaped, for a test's failure message.
std::string Shown(const std::vector<TracedWrite>& writes);

}  // namespace kittest
