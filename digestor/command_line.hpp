#pragma once
// DIGESTOR's command line: a password, or "@" with the input file's name and a template.

namespace digestor {

struct CommandLine {
  enum class Mode { kSinglePassword, kTemplate } mode = Mode::kSinglePassword;
  const char* password = nullptr;   // single-password mode
  const char* inputFile = nullptr;  // template mode: the first argument less its "@"
  const char* templ = nullptr;      // template mode: the second argument
};

inline constexpr int kGoOn = -1;  // the command line is right: run the mode

// Fills `line` from the arguments and returns kGoOn, or prints the message of a wrong command
// line and returns its exit code.
int ParseCommandLine(int argc, char** argv, CommandLine& line);

}  // namespace digestor
