// SPDX-License-Identifier: MIT
#pragma once
// The command line: ChangesFile InFileName OutFileName [options], and TEXWEAVE_DEBUG.
#include "options.hpp"

namespace texweave {

struct FileNames {
  const char* changesFile = nullptr;
  const char* inFile = nullptr;
  const char* outFile = nullptr;
};

struct CommandLine {
  FileNames files;
  Options options;
};

// Reads the three file names, TEXWEAVE_DEBUG and the options into `commandLine`. Returns
// tool::kGoOn, or the exit code after printing the usage text.
int ParseCommandLine(int argc, char** argv, CommandLine& commandLine);

}  // namespace texweave
