// SPDX-License-Identifier: MIT
#pragma once
// A whole run of texweave, from the banner to the exit code: the sequence of its stages.
// main runs it on the file system; the fuzz target runs it on texts held in memory.
#include <cstdio>
#include <functional>

namespace texweave {

// Opens a file that the command line names, as fopen does; null when it cannot.
using FileOpener = std::function<std::FILE*(const char* path, const char* mode)>;

// Opens `path` in the file system.
std::FILE* OpenInFileSystem(const char* path, const char* mode);

// Runs texweave with this command line. Returns the exit code.
int Run(int argc, char** argv, const FileOpener& open);

}  // namespace texweave
