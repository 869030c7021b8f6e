// SPDX-License-Identifier: MIT
#pragma once
// twyn's command line: [#][+]OutputFileName "CommandLine".
#include <string>

#include "output_file.hpp"

namespace twyn {

struct CommandLine {
  OutputFile output;
  std::string command;  // handed to the shell exactly as it arrived
};

// Reads the output-file argument once. The prefixes count only at the start and only in the
// order "#", "+": "+#log" appends to a file named "#log".
OutputFile ParseOutputFile(const char* argument);

// Fills `commandLine` and returns tool::kGoOn, or writes the usage report with its reason and
// returns kExitUsage when the count of arguments is wrong.
int ParseCommandLine(int argc, char** argv, CommandLine& commandLine);

}  // namespace twyn
