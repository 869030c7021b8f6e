// SPDX-License-Identifier: MIT
#pragma once
// DIGESTOR's command line: a password, or "@" with the input file's name and a template.

namespace digestor {

struct CommandLine {
  enum class Mode { kSinglePassword, kTemplate } mode = Mode::kSinglePassword;
  const char* password = nullptr;   // single-password mode
  const char* inputFile = nullptr;  // template mode: the first argument less its "@"
  const char* templ = nullptr;      // template mode: the second argument
};

// Fills `commandLine` and returns tool::kGoOn, or prints the message of a wrong command line
// and returns its exit code.
int ParseCommandLine(int argc, char** argv, CommandLine& commandLine);

}  // namespace digestor
