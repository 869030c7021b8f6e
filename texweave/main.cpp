// SPDX-License-Identifier: MIT
// texweave: copies a text file, replacing the From texts of a changes file by their To texts.
#include "run.hpp"
#include "tool/start.hpp"

int main(int argc, char** argv) {
  // Before any file is opened: no file may become standard input, output or error, and a
  // write past the file-size limit fails instead of ending the program.
  tool::StartProgram();
  return texweave::Run(argc, argv, texweave::OpenInFileSystem);
}
