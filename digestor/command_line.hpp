// SPDX-License-Identifier: MIT
#pragma once
// DIGESTOR's command line: a password, or "@" with the input file's name and a template.

namespace digestor {

struct CommandLine {
  // tool::kGoOn when the command line is right and the mode should run; else the exit code
  // of a wrong command line, whose message has been printed.
  int code;
  enum class Mode { kSinglePassword, kTemplate } mode = Mode::kSinglePassword;
  const char* password = nullptr;   // single-password mode
  const char* inputFile = nullptr;  // template mode: the first argument less its "@"
  const char* templ = nullptr;      // template mode: the second argument
};

CommandLine ParseCommandLine(int argc, char** argv);

}  // namespace digestor
