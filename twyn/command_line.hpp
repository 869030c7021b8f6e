#pragma once
// twyn's command line: [#][+]OutputFileName "CommandLine".
#include <string>

namespace twyn {

struct Arguments {
  char DeleteMarker = 0;     // '#': delete the output file when the command returns 0
  bool append = false;       // '+' after any '#': add to the end of the file
  std::string fileArgument;  // the output-file argument less its '#', as the reader takes it
  std::string outputName;    // fileArgument less its '+': the file itself
  const char* commandLine = nullptr;
};

// Splits the argument vector; a wrong count ends the run in UsageError.
Arguments ParseCommandLine(int argc, char** argv);

// Writes the usage report with `reason` to stderr and ends the process with kExitUsage.
[[noreturn]] void UsageError(const char* reason);

}  // namespace twyn
