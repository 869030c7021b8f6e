// SPDX-License-Identifier: MIT
#pragma once
// Runs a program as a user would and captures what it does.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kittest {

struct Run {
  std::vector<std::string> args;  // after the program name
  std::string input;              // standard input (closed after it is written)
  bool noInput = false;           // standard input is /dev/null instead
  std::string cwd;                // empty: the test's own directory
  // Environment changes on top of the test's own: a value sets, nullopt unsets.
  std::map<std::string, std::optional<std::string>> env;
  // Runs in the child just before exec (set limits, signal dispositions ...).
  std::function<void()> beforeExec;
  // Standard output or standard error go to this file instead of being captured.
  std::string stdoutPath;
  std::string stderrPath;
  int timeoutSeconds = 60;
};

struct Result {
  int exitCode = -1;   // the exit status when the program exited, else -1
  int signal = 0;      // the signal that ended it, else 0
  std::string out;     // standard output
  std::string err;     // standard error
  double seconds = 0;  // wall time
  bool timedOut = false;
};

// Runs `program`; under the memcheck preset (KITTEST_VALGRIND set) it runs under valgrind,
// whose errors end it with status 97.
Result RunProgram(const std::string& program, const Run& run);

// Whether the programs run under valgrind in this test run.
bool UnderValgrind();

// Whether a test may preload the fault-injection library (KITTEST_FAULTS) into a program:
// not in a sanitizer build, whose allocator must come first, nor under valgrind.
bool PreloadWorks();

}  // namespace kittest
