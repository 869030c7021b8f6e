#pragma once
// The driver's stages, in the order in which main runs them.
#include <optional>

#include "platform/clock.hpp"
#include "run_state.hpp"

namespace texweave {

struct FileNames {
  const char* changesFile = nullptr;
  const char* inFile = nullptr;
  const char* outFile = nullptr;
};

// Makes standard output and standard error unbuffered and prints the banner.
void StartConsole();

// Reads the three file names, TEXWEAVE_DEBUG and the options. Returns 0 to go on, or the
// exit code after printing the usage text.
int ReadCommandLine(int argc, char** argv, FileNames& files, RunState& state);

// The moment that SOURCE_DATE_EPOCH names, if it is set. Returns 0 to go on, or the exit
// code after printing the message.
int ReadSourceDateEpoch(std::optional<platform::DateTime>& moment);

// Ends the run when the changes file has defined nothing. Returns 0 to go on, or the exit code.
int CheckDefinitions(const FileNames& files, const RunState& state);

// Ends a run that has run out of memory, as KITLIB's allocation does: two tones, the message,
// exit code 255.
int ReportOutOfMemory();

// Copies the input file to the output file, line by line, and prints the summary.
// Returns the exit code.
int CopyText(const FileNames& files, RunState& state);

}  // namespace texweave
